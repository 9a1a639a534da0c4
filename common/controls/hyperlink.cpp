/*
 * Turns a dialog's link label into a clickable link. A private event filter reports the pointer
 * entering, moving over and leaving the label, and these set the hover state. Every change of
 * colours, visited state, underline, cursor or hover ends in Restyle, which rebuilds the label's
 * palette, font and cursor from that state. A click opens the address through the injected opener:
 * on success the link is marked visited; on failure it beeps and shows a warning with the reason.
 * Until SubclassDlgItem has made the filter, the setters only store their values.
 */
#include "common/controls/hyperlink.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include "common/dialog/control_widgets.h"
#include "common/dialog/template_dialog.h"
#include "platform/msgbox/message_box.h"
#include "platform/shell/url_opener.h"

namespace brev {

// Watches the label for the pointer and for its own removal.
class CHyperLink::Filter final : public QObject {
public:
    // m_watched keeps the raw address for comparison, because the QPointer is already cleared
    // while the label's destructor still sends events.
    Filter(CHyperLink& link, QLabel* label) : m_link(link), m_label(label), m_watched(label) {
        label->installEventFilter(this);
    }
    ~Filter() override {
        // The QPointer is null once the label is destroyed, so a label that is already gone is
        // never touched.
        if (m_label) m_label->removeEventFilter(this);
    }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;
    // Null after the label is destroyed; every member below tests it before using m_label.
    [[nodiscard]] QLabel* Label() const { return m_label.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The label's own destructor still sends events (a hide, a leave);
        // by then it is a plain QWidget, so it is compared by address and
        // asked through its meta-object, never cast.
        if (watched == m_watched && qobject_cast<QLabel*>(watched)) {
            if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) m_link.OnMouseMove();
            else if (event->type() == QEvent::Leave) m_link.OnMouseLeave();
        }
        // Always false, so the label itself still receives every event, clicks included.
        return false;
    }

private:
    CHyperLink& m_link;
    QPointer<QLabel> m_label;
    const QObject* m_watched;
};

CHyperLink::CHyperLink(LinkServices services) : m_services(std::move(services)) {}

CHyperLink::~CHyperLink() = default;

BOOL CHyperLink::SubclassDlgItem(int id, CTemplateDialog& dialog) {
    auto* label = dynamic_cast<detail::LinkLabel*>(dialog.GetDlgItem(id));
    // A second call, or an id that is not a link label, changes nothing and returns FALSE.
    if (!label || m_filter) return FALSE;
    m_label = label;
    m_filter = std::make_unique<Filter>(*this, label);
    label->onClicked = [this] { OnClicked(); };  // the click is the link's own
    // Plain text, so an address that contains markup characters shows exactly as typed.
    label->setTextFormat(Qt::PlainText);
    // An address set earlier wins; otherwise the label's own text becomes the address, and an
    // empty label then shows the address.
    if (m_address.empty()) m_address = label->text().toStdString();
    if (label->text().isEmpty()) label->setText(QString::fromStdString(m_address));
    Restyle();
    SizeToText();
    label->setToolTip(QString::fromStdString(m_address));
    return TRUE;
}

void CHyperLink::SetLinkAddress(const std::string& address) {
    m_address = address;
    // Before subclassing, or once the label is gone, only the address is stored. The label's text
    // is never changed here, only its size and tooltip.
    if (!m_filter || !m_filter->Label()) return;
    SizeToText();
    m_label->setToolTip(QString::fromStdString(m_address));
}

void CHyperLink::SetColours(COLORREF link, COLORREF visited, COLORREF hover) {
    m_linkColour = link;
    m_visitedColour = visited;
    m_hoverColour = hover;
    Restyle();
}

void CHyperLink::SetVisited(bool visited) {
    m_visited = visited;
    Restyle();
}

void CHyperLink::SetUnderline(int mode) {
    m_underline = mode;
    Restyle();
}

void CHyperLink::SetAutoSize(bool autoSize) {
    m_adjustToFit = autoSize;
    SizeToText();
}

void CHyperLink::SetLinkCursor(bool hand) {
    m_handCursor = hand;
    Restyle();
}

void CHyperLink::EnableWindow(BOOL enable) {
    if (m_filter && m_filter->Label()) m_label->setEnabled(enable != FALSE);
}

BOOL CHyperLink::IsWindowEnabled() const { return m_filter && m_filter->Label() && m_label->isEnabled() ? TRUE : FALSE; }

COLORREF CHyperLink::GetTextColour() const {
    // Hover wins over visited: a visited link under the pointer shows the hover colour.
    if (m_over) return m_hoverColour;
    return m_visited ? m_visitedColour : m_linkColour;
}

bool CHyperLink::IsUnderlined() const {
    return m_underline == kUnderlineAlways || (m_underline == kUnderlineHover && m_over);
}

std::string CHyperLink::GetToolTip() const {
    return m_filter && m_filter->Label() ? m_label->toolTip().toStdString() : std::string();
}

void CHyperLink::OnMouseMove() {
    // Enter and every MouseMove call this; the early return restyles only on the first of them.
    if (m_over) return;
    m_over = true;
    Restyle();
}

void CHyperLink::OnMouseLeave() {
    if (!m_over) return;
    m_over = false;
    Restyle();
}

void CHyperLink::OnClicked() {
    // Every click drops the hover state, so afterwards the link shows its plain or visited colour.
    m_over = false;
    const UINT result = m_services.opener.ShellExecute(m_address);
    // Above 32 means the opener succeeded. A value from 0 to 32 is an error code that ErrorReason
    // explains; for example, 2 gives "The specified file was not found."
    if (result > 32) {
        m_visited = true;
        Restyle();
        return;
    }
    Restyle();
    QApplication::beep();
    m_services.messageBox.MessageBox(kWarningPrefix + ErrorReason(result), m_services.caption, MB_OK | MB_ICONWARNING);
}

std::string CHyperLink::ErrorReason(UINT code) {
    switch (code) {
    case 0: return "The operating system is out\nof memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied\naccess to the specified file.";
    case 8: return "There was not enough memory to complete the operation.";
    case 11: return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case 26: return "A sharing violation occurred. ";
    case 27: return "The filename association is\nincomplete or invalid.";
    case 28: return "The DDE transaction could not\nbe completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30: return "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
    case 31: return "There is no application associated\nwith the given filename extension.";
    case 32: return "The specified dynamic-link library was not found.";
    // Any other code, for example 42, reads "Unknown Error (42) occurred."
    default: return "Unknown Error (" + std::to_string(code) + ") occurred.";
    }
}

void CHyperLink::Restyle() {
    if (!m_filter || !m_filter->Label()) return;
    const COLORREF c = GetTextColour();
    QPalette palette = m_label->palette();
    // Active and inactive only: a disabled link greys out like other text.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    m_label->setPalette(palette);
    QFont font = m_label->font();
    font.setUnderline(IsUnderlined());
    m_label->setFont(font);
    if (m_handCursor) m_label->setCursor(Qt::PointingHandCursor);
    else m_label->unsetCursor();
    m_label->update();
}

void CHyperLink::SizeToText() {
    // Runs only when auto-size is on and the label still exists.
    if (!m_adjustToFit || !m_filter || !m_filter->Label()) return;
    const QRect before = m_label->geometry();
    const QFontMetrics metrics(m_label->font());
    const QSize text = metrics.size(Qt::TextSingleLine, m_label->text());
    const int frame = m_label->frameWidth() * 2;
    // The width is the text width, plus both frame sides, plus one pixel: 80-pixel text with a
    // 1-pixel frame gives 83. The top-left corner stays unless the alignment moves it.
    QRect after(before.topLeft(), QSize(text.width() + frame + 1, text.height() + frame));
    const Qt::Alignment align = m_label->alignment();
    // A centred label keeps its centre. A box with left 100 and width 100 has QRect centre 149; a
    // new width of 83 gives left 149 - 41 = 108. A right-aligned label keeps its right edge
    // instead.
    if (align & Qt::AlignHCenter) after.moveLeft(before.center().x() - after.width() / 2);
    else if (align & Qt::AlignRight) after.moveRight(before.right());
    if (align & Qt::AlignVCenter) after.moveTop(before.center().y() - after.height() / 2);
    m_label->setGeometry(after);
}

}  // namespace brev
