#pragma once
// CHyperLink: a static text of a template dialog that opens an address when
// clicked. Blue until visited, purple after; while the pointer is over it
// the text turns to the hover colour and is underlined (underline mode -1),
// the pointer becomes a hand and a tooltip shows the address. Addresses
// other than http, https and mailto are refused; any failure shows a warning
// naming the closest reason.
//
//   CHyperLink link({opener, messageBox, "BrevSettings"});
//   link.SubclassDlgItem(1058, dialog);
//   link.SetLinkAddress("https://example.org/");

#include <memory>
#include <string>

#include "platform/win/types.h"

class QLabel;

namespace brev {

class CTemplateDialog;
class IMessageBox;
class IUrlOpener;

struct LinkServices {
    IUrlOpener& opener;
    IMessageBox& messageBox;
    std::string caption;  // of the warning box: the program's name
};

class CHyperLink {
public:
    static constexpr COLORREF kLinkColour = RGB(0, 0, 238);
    static constexpr COLORREF kVisitedColour = RGB(85, 26, 139);
    static constexpr COLORREF kHoverColour = RGB(255, 0, 0);
    static constexpr int kUnderlineHover = -1;
    static constexpr int kUnderlineNever = 0;
    static constexpr int kUnderlineAlways = 1;

    explicit CHyperLink(LinkServices services);
    ~CHyperLink();
    CHyperLink(const CHyperLink&) = delete;
    CHyperLink& operator=(const CHyperLink&) = delete;

    // Takes over static `id` of `dialog`: an empty address takes the text,
    // an empty text the address; the control is sized to its text. FALSE
    // when the control is no static text or is taken already.
    BOOL SubclassDlgItem(int id, CTemplateDialog& dialog);

    // Stores the address and, once attached, sizes the control to its text
    // and shows the address as the tooltip.
    void SetLinkAddress(const std::string& address);
    [[nodiscard]] const std::string& GetLinkAddress() const { return m_address; }
    void SetColours(COLORREF link, COLORREF visited, COLORREF hover = kHoverColour);
    void SetVisited(bool visited);
    [[nodiscard]] bool GetVisited() const { return m_visited; }
    void SetUnderline(int mode);
    void SetAutoSize(bool autoSize);
    // The hand over the link, or the default pointer.
    void SetLinkCursor(bool hand);
    void EnableWindow(BOOL enable);
    [[nodiscard]] BOOL IsWindowEnabled() const;

    // What is drawn now.
    [[nodiscard]] COLORREF GetTextColour() const;
    [[nodiscard]] bool IsUnderlined() const;
    [[nodiscard]] bool IsOver() const { return m_over; }
    [[nodiscard]] std::string GetToolTip() const;

    // The pointer came over the control / left it.
    void OnMouseMove();
    void OnMouseLeave();
    // A click: opens the address; visited on success, a warning otherwise.
    void OnClicked();

    // The warning's reason for a failed open's result code.
    static std::string ErrorReason(UINT code);
    static constexpr char kWarningPrefix[] = "Unable to open hyperlink:\n\n";

private:
    class Filter;
    void Restyle();
    void SizeToText();

    LinkServices m_services;
    COLORREF m_linkColour = kLinkColour;
    COLORREF m_visitedColour = kVisitedColour;
    COLORREF m_hoverColour = kHoverColour;
    bool m_over = false;
    bool m_visited = false;
    int m_underline = kUnderlineHover;
    bool m_adjustToFit = true;
    bool m_handCursor = true;
    std::string m_address;
    QLabel* m_label = nullptr;  // the dialog's control, owned by its face
    std::unique_ptr<Filter> m_filter;
};

}  // namespace brev
