/*
 * Builds a dialog's Qt widgets from its template and feeds the widgets' events and the controls'
 * signals back into the dialog's message handling. OnHandleCreated makes the face, a FaceWidget
 * that is either top-level or a child of the container given to CreateIn, and sizes it from the
 * template's dialog units. BuildControls then creates one widget per template row, and
 * ConnectControl wires each widget to WM_COMMAND, WM_NOTIFY or WM_HSCROLL. The accessors find
 * controls through an id table and return null, empty or FALSE when there is no face or no such
 * control. OnHandleDestroying empties that table before it deletes the face, so lookups made
 * afterwards find nothing.
 */
#include "common/dialog/template_dialog.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QWindow>

#include "common/dialog/control_widgets.h"
#include "common/dialog/hotkey_field.h"

namespace brev {

namespace {

// Packs a screen point the way mouse messages carry it: each coordinate is cut to a signed 16-bit
// value and stored as a WORD. A point left of the primary screen, such as x = -5, arrives as
// 0xFFFB in the low word, and a receiver that reads the word as signed gets -5 back.
LPARAM PointParam(const QPoint& p) {
    return MAKELPARAM(static_cast<WORD>(static_cast<std::int16_t>(p.x())), static_cast<WORD>(static_cast<std::int16_t>(p.y())));
}

// Turns Qt's inclusive rectangle into a RECT whose right and bottom are exclusive, so QRect(10,
// 20, 30, 40) becomes {10, 20, 40, 60}.
RECT ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The label kind sets the horizontal alignment, with left as the default. The kCtlVCenter style
// bit sets the vertical alignment, with top as the default.
Qt::Alignment LabelAlignment(const ControlTemplate& row) {
    Qt::Alignment a = row.kind == ControlKind::CenterLabel ? Qt::AlignHCenter
                      : row.kind == ControlKind::RightLabel ? Qt::AlignRight
                                                             : Qt::AlignLeft;
    a |= (row.style & kCtlVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    return a;
}

}  // namespace

// The dialog's widget: paints through WM_PAINT and turns clicks on its own
// surface into hit tests, the way a window frame does.
class CTemplateDialog::FaceWidget final : public QWidget {
public:
    // Mouse tracking makes mouseMoveEvent arrive with no button held, so WM_NCMOUSEMOVE follows
    // the pointer over areas that the hit test marks as non-client.
    FaceWidget(CTemplateDialog& dlg, QWidget* parent) : QWidget(parent), m_dlg(dlg) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // The painter exists only for the length of this call. WM_PAINT handlers draw through
        // ps.hdc, and rcPaint limits them to the area Qt asked to repaint.
        PAINTSTRUCT ps{&painter, ToRect(event->rect())};
        m_dlg.SendMessage(WM_PAINT, 0, reinterpret_cast<LPARAM>(&ps));
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        // Only the left button can start a caption drag. Other presses are accepted and dropped,
        // so they do not propagate to a parent widget.
        if (event->button() != Qt::LeftButton) return;
        const LPARAM at = PointParam(event->globalPosition().toPoint());
        // The dialog's hit test decides what the press means. The default answer, HTCLIENT, ends
        // it here, while a handler that returns HTCAPTION for some area makes the press start a
        // window move.
        const LRESULT hit = m_dlg.SendMessage(WM_NCHITTEST, 0, at);
        if (hit != HTCLIENT) m_dlg.SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        event->accept();
        const LPARAM at = PointParam(event->globalPosition().toPoint());
        // The same hit test runs on every move. Any non-client answer produces WM_NCMOUSEMOVE,
        // whose default handling resets the cursor to the arrow.
        const LRESULT hit = m_dlg.SendMessage(WM_NCHITTEST, 0, at);
        if (hit != HTCLIENT) m_dlg.SendMessage(WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), at);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Escape cancels only a top-level face. A page passes the key to QWidget's default
        // handling, which hands it on to the containing dialog.
        if (event->key() == Qt::Key_Escape && !parentWidget()) {
            event->accept();
            m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        // The dialog decides when it ends; its window goes with it.
        event->ignore();
        // A close from the window system becomes the same IDCANCEL click as a Cancel button, so
        // the dialog's own cancel handling decides what happens.
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }

private:
    // Held by reference. The face is deleted in OnHandleDestroying, while the dialog is still
    // alive.
    CTemplateDialog& m_dlg;
};

struct CTemplateDialog::Controls {
    // Holds only rows whose id is neither 0 nor -1, and a later row with a repeated id replaces
    // the earlier one. QPointer makes a widget deleted elsewhere read as nullptr.
    std::unordered_map<int, QPointer<QWidget>> byId;
    // Every created widget, in template order, including those with no usable id.
    std::vector<QPointer<QWidget>> all;
};

// The base units are measured once, from DialogFont, and every later conversion from dialog units
// uses them. The template is held by reference, so it must outlive the dialog.
CTemplateDialog::CTemplateDialog(ITimerService& timers, const DialogTemplate& dialogTemplate, CWnd* parent)
    : CDialog(timers, parent), m_template(dialogTemplate), m_units(BaseUnitsOf(DialogFont())),
      m_controls(std::make_unique<Controls>()) {}

CTemplateDialog::~CTemplateDialog() { DestroyWindow(); }

QFont CTemplateDialog::DialogFont() {
    // Carlito has Calibri's metrics; at 11 pixels its base units are 6 × 13,
    // the proportions the templates and the artwork were laid out for.
    QFont font;
    font.setFamilies({QStringLiteral("Carlito"), QStringLiteral("Calibri"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

// The average letter width is rounded half up: (width / 26 + 1) / 2 is roughly width / 52. A width
// of 312 gives (12 + 1) / 2 = 6. The height is the font's line height.
DialogBaseUnits CTemplateDialog::BaseUnitsOf(const QFont& font) {
    const QFontMetrics m(font);
    const int width = m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(width / 26 + 1) / 2, m.height()};
}

// A page is created at most once per window. The container is remembered so that OnHandleCreated
// puts the face inside it.
BOOL CTemplateDialog::CreateIn(QWidget* container) {
    if (GetSafeHwnd()) return FALSE;
    m_container = container;
    return Create();
}

// A dialog that already has a window, for example one made by CreateIn, keeps that window.
// Otherwise it is created with no container, which makes its face top-level. The result is -1 when
// creation fails.
std::intptr_t CTemplateDialog::DoModal() {
    if (!GetSafeHwnd()) {
        m_container = nullptr;
        if (!Create()) return -1;
    }
    // Only a top-level face is centred and shown here, and a page stays where its container placed
    // it. frameGeometry includes the title bar, so the whole window is centred on the available
    // area.
    if (QWidget* face = m_face.data(); face && !face->parentWidget()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = face->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            face->move(frame.topLeft());
        }
        face->show();
        face->raise();
        face->activateWindow();
    }
    return CDialog::DoModal();
}

void CTemplateDialog::OnHandleCreated() {
    // With no container the parent is null, so together with the window flags below the face
    // becomes a top-level window.
    auto face = std::make_unique<FaceWidget>(*this, m_container.data());
    face->setFont(DialogFont());
    // Converts the template's size from dialog units to pixels with the measured base units. The
    // rectangle starts at 0,0, so its right and bottom are the width and height, and the fixed
    // size stops the user from resizing the face.
    const RECT size = MapDialogRect({0, 0, m_template.rect.cx, m_template.rect.cy}, m_units);
    face->setFixedSize(size.right, size.bottom);
    if (!m_container) {
        // CustomizeWindowHint turns off the default title-bar buttons, and WindowTitleHint keeps
        // only the title.
        face->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // A title set on the window before creation takes precedence over the template's caption.
        face->setWindowTitle(QString::fromStdString(GetWindowText().empty() ? m_template.caption : GetWindowText()));
    }
    // The face stays hidden until DoModal shows it or the owner shows the page, while its controls
    // are built.
    face->hide();
    // If the container is deleted first, the face goes with it and m_face reads nullptr, so the
    // later delete is a delete of nullptr.
    m_face = face.release();  // owned through m_face; see OnHandleDestroying
    BuildControls();
}

void CTemplateDialog::OnHandleDestroying() {
    // The controls are children of the face, so their table is emptied first. It is replaced with
    // an empty table rather than reset, so GetDlgItem can still dereference m_controls.
    m_controls = std::make_unique<Controls>();
    delete m_face.data();
    m_face = nullptr;
}

// Only a top-level face shows a title, so a page ignores title changes.
void CTemplateDialog::OnTitleChanged() {
    if (QWidget* face = m_face.data(); face && !face->parentWidget())
        face->setWindowTitle(QString::fromStdString(GetWindowText()));
}

// Widgets are created in template order. A later row stacks above earlier ones and comes after
// them in Qt's default tab order.
void CTemplateDialog::BuildControls() {
    QWidget* face = m_face.data();
    // Group boxes and frames are lowered after the loop. Controls inside them then stay on top and
    // take clicks, whether the template lists those controls before or after the box.
    std::vector<QWidget*> beneath;
    // The most recent Edit row. An UpDown row attaches to it, so each up-down must follow its edit
    // in the template, and one with no edit before it gets a null buddy.
    QLineEdit* lastEdit = nullptr;
    for (const ControlTemplate& row : m_template.controls) {
        QWidget* w = nullptr;
        const QString text = QString::fromUtf8(row.text);
        switch (row.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* b = new QPushButton(text, face);
            b->setDefault(row.kind == ControlKind::DefPushButton);
            // Auto-default is turned off, so moving the focus to another button does not make that
            // button take Enter away from the template's default button.
            b->setAutoDefault(false);
            w = b;
            break;
        }
        case ControlKind::CheckBox: w = new QCheckBox(text, face); break;
        case ControlKind::RadioButton: w = new QRadioButton(text, face); break;
        case ControlKind::GroupBox: {
            w = new QGroupBox(text, face);
            beneath.push_back(w);
            break;
        }
        case ControlKind::Label:
        case ControlKind::CenterLabel:
        case ControlKind::RightLabel: {
            auto* l = new QLabel(text, face);
            l->setAlignment(LabelAlignment(row));
            // Labels wrap unless the row has kCtlNoWrap.
            l->setWordWrap(!(row.style & kCtlNoWrap));
            // Clicks on a label fall through to whatever lies beneath it, often the face and its
            // hit test.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = l;
            break;
        }
        case ControlKind::Link: {
            auto* l = new detail::LinkLabel(face);
            l->setText(text);
            l->setAlignment(LabelAlignment(row));
            w = l;
            break;
        }
        case ControlKind::Frame: {
            w = new QWidget(face);
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            beneath.push_back(w);
            break;
        }
        case ControlKind::Edit: {
            lastEdit = new QLineEdit(text, face);
            w = lastEdit;
            break;
        }
        case ControlKind::HotKey: w = new detail::HotKeyField(face); break;
        case ControlKind::HistoryEdit: {
            auto* e = new QPlainTextEdit(text, face);
            // A read-only history view. It wraps at the widget's width and shows a vertical scroll
            // bar only when one is needed.
            e->setReadOnly(true);
            e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            e->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            w = e;
            break;
        }
        case ControlKind::ListBox: {
            w = new QListWidget(face);
            // The last notified row starts at -1, meaning none, so the first real selection sends
            // a notice.
            w->setProperty(detail::kNotifiedRow, -1);
            break;
        }
        case ControlKind::DropDownList: {
            auto* c = new QComboBox(face);
            c->setEditable(false);
            w = c;
            break;
        }
        case ControlKind::Trackbar: w = new detail::TrackbarWidget(face); break;
        case ControlKind::UpDown: {
            auto* u = new detail::UpDownWidget(face);
            // The buddy is nullptr when no Edit row came before this one.
            u->SetBuddy(lastEdit);
            w = u;
            break;
        }
        case ControlKind::TabControl: w = new detail::TabControlWidget(face); break;
        }
        // Object names follow the id, so id 1001 becomes "ctl1001". Rows with id 0 or -1 share a
        // name.
        w->setObjectName(QStringLiteral("ctl%1").arg(row.id));
        w->setFont(DialogFont());
        if (row.style & kCtlBold) {
            // The bold font is built from DialogFont, so it keeps the same size and replaces the
            // font set just above.
            QFont bold = DialogFont();
            bold.setBold(true);
            w->setFont(bold);
        }
        // Converts the row's rectangle from dialog units to pixels in the face.
        const RECT r = MapDialogRect(row.rect, m_units);
        // With kCtlAutoSize only the template's position is kept, and the widget picks its own
        // size.
        if (row.style & kCtlAutoSize) {
            w->move(r.left, r.top);
            w->adjustSize();
        } else if (row.kind == ControlKind::DropDownList) {
            // The template's height includes the open list; closed, the
            // box is one line high.
            w->setGeometry(r.left, r.top, r.right - r.left, std::min<int>(r.bottom - r.top, w->sizeHint().height()));
        } else {
            w->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
        // This runs after the geometry is set above, so the up-down keeps its own width and takes
        // the edit's top and height. It starts one pixel past edit.right(), because QRect's right
        // edge is inclusive.
        if (row.kind == ControlKind::UpDown && lastEdit) {
            // The arrows sit against the right end of their edit, as one field.
            const QRect edit = lastEdit->geometry();
            w->setGeometry(edit.right() + 1, edit.top(), w->width(), edit.height());
        }
        // The disabled and hidden styles apply only at creation. Later changes go through
        // EnableDlgItem and ShowDlgItem.
        w->setEnabled(!(row.style & kCtlDisabled));
        w->setVisible(!(row.style & kCtlHidden));
        // Rows with id 0 or -1 are created but cannot be found by id. When an id repeats, the
        // widget of the last such row is the one found.
        if (row.id != 0 && row.id != -1) m_controls->byId[row.id] = w;
        m_controls->all.emplace_back(w);
        // Signals are connected only after the widget's initial text and state are set, so that
        // setup never reaches the message table.
        ConnectControl(row, w);
    }
    // Lowering happens after the loop, so every frame and group box ends up beneath all other
    // controls.
    for (QWidget* w : beneath) w->lower();
}

void CTemplateDialog::ConnectControl(const ControlTemplate& row, QWidget* w) {
    const int id = row.id;
    // Sends WM_COMMAND with the control id in the low word and the notification code in the high
    // word, with lParam 0. For id 1001 and a click that is MAKEWPARAM(1001, BN_CLICKED).
    const auto command = [this, id](UINT code) { SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0); };
    const auto notify = [this, id](UINT code) {
        // The NMHDR lives on the stack only for the synchronous SendMessage. hwndFrom is the
        // dialog's own handle, and idFrom is the control's id.
        NMHDR hdr{GetSafeHwnd(), static_cast<UINT_PTR>(id), code};
        return SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&hdr));
    };
    switch (row.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        // clicked is not emitted by setChecked or setText, so state changed through the accessors
        // never produces BN_CLICKED.
        QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w, [command] { command(BN_CLICKED); });
        break;
    case ControlKind::Link:
        static_cast<detail::LinkLabel*>(w)->onClicked = [command] { command(STN_CLICKED); };
        break;
    case ControlKind::Edit:
        // textEdited fires only for the user's edits, unlike textChanged, so SetDlgItemText never
        // produces EN_CHANGE.
        QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, w, [command] { command(EN_CHANGE); });
        break;
    case ControlKind::HotKey:
        static_cast<detail::HotKeyField*>(w)->onChanged = [command] { command(EN_CHANGE); };
        break;
    case ControlKind::ListBox:
        QObject::connect(static_cast<QListWidget*>(w), &QListWidget::itemSelectionChanged, w, [w, command] {
            // One notice per new selection, however many steps the view
            // takes to get there.
            auto* list = static_cast<QListWidget*>(w);
            const QList<QListWidgetItem*> selected = list->selectedItems();
            const int selectedRow = selected.isEmpty() ? -1 : list->row(selected.front());
            // A cleared selection stays silent, and so does a return to the last notified row. If
            // the selection goes from row 3 to nothing and back to row 3, the second 3 matches the
            // stored row and no LBN_SELCHANGE is sent.
            if (selectedRow < 0 || selectedRow == list->property(detail::kNotifiedRow).toInt()) return;
            list->setProperty(detail::kNotifiedRow, selectedRow);
            command(LBN_SELCHANGE);
        });
        break;
    case ControlKind::DropDownList:
        // activated fires only for the user's choice, even when the same item is picked again.
        QObject::connect(static_cast<QComboBox*>(w), &QComboBox::activated, w, [command] { command(CBN_SELCHANGE); });
        break;
    case ControlKind::Trackbar: {
        auto* t = static_cast<detail::TrackbarWidget*>(w);
        // Every repaint of the trackbar sends NM_CUSTOMDRAW, and the handler's return value is
        // dropped.
        t->onPainted = [notify] { notify(NM_CUSTOMDRAW); };
        QObject::connect(t, &QSlider::sliderReleased, t, [notify] { notify(NM_RELEASEDCAPTURE); });
        QObject::connect(t, &QSlider::valueChanged, t, [this, t, id](int value) {
            // A change while the thumb is held reports TB_THUMBTRACK, and any other change reports
            // TB_ENDTRACK. The value travels in the high word, cut to 16 bits, and lParam carries
            // the control id.
            const WORD code = t->isSliderDown() ? TB_THUMBTRACK : TB_ENDTRACK;
            SendMessage(WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(value)), id);
        });
        break;
    }
    case ControlKind::UpDown:
        static_cast<detail::UpDownWidget*>(w)->onStep = [this, id](int position, int delta) {
            // Passes the current position and the requested step. The step goes ahead only when
            // the WM_NOTIFY handler returns 0, and any nonzero answer refuses it.
            NMUPDOWN nm{{GetSafeHwnd(), static_cast<UINT_PTR>(id), UDN_DELTAPOS}, position, delta};
            return SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&nm)) == 0;
        };
        break;
    default:
        break;
    }
}

// Gives the default handling for messages the dialog's own table leaves unhandled. Every other
// message goes on to CDialog.
LRESULT CTemplateDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        const auto* ps = reinterpret_cast<const PAINTSTRUCT*>(lParam);
        const QWidget* face = m_face.data();
        // When the PAINTSTRUCT, its painter or the face is missing, nothing is drawn and the
        // message still returns 0.
        if (ps && ps->hdc && face) {
            const QRect r(ps->rcPaint.left, ps->rcPaint.top, ps->rcPaint.right - ps->rcPaint.left,
                          ps->rcPaint.bottom - ps->rcPaint.top);
            ps->hdc->fillRect(r, face->palette().color(face->backgroundRole()));
        }
        return 0;
    }
    // By default the whole face is client area, so a press never starts a move unless a handler
    // answers HTCAPTION.
    case WM_NCHITTEST: return HTCLIENT;
    case WM_NCLBUTTONDOWN:
        // Only HTCAPTION starts a move. The move acts on the top-level window, so for a page the
        // whole containing window moves, and the window system carries out the drag.
        if (const QWidget* face = m_face.data(); wParam == static_cast<WPARAM>(HTCAPTION) && face) {
            if (QWindow* window = face->window()->windowHandle()) window->startSystemMove();
        }
        return 0;
    case WM_NCMOUSEMOVE: SetCursorShape(CursorShape::Arrow); return 0;
    case WM_CLOSE: OnCancel(); return 0;
    default: return CDialog::DefWindowProc(message, wParam, lParam);
    }
}

QWidget* CTemplateDialog::Face() const { return m_face.data(); }

QWidget* CTemplateDialog::GetDlgItem(int id) const {
    const auto it = m_controls->byId.find(id);
    return it == m_controls->byId.end() ? nullptr : it->second.data();
}

// Gives the face's size in its own pixels starting at 0,0, or an empty RECT when there is no
// window.
RECT CTemplateDialog::GetClientRect() const {
    const QWidget* face = m_face.data();
    return face ? ToRect(face->rect()) : RECT{};
}

// Every control is a child of the face, so its geometry is already in the face's pixels.
RECT CTemplateDialog::GetDlgItemRect(int id) const {
    const QWidget* w = GetDlgItem(id);
    return w ? ToRect(w->geometry()) : RECT{};
}

void CTemplateDialog::MoveWindow(const RECT& rect) {
    QWidget* face = m_face.data();
    if (!face) return;
    // The size is fixed again, so the user still cannot resize the face. The position is relative
    // to the container, or to the screen for a top-level face.
    face->setFixedSize(rect.right - rect.left, rect.bottom - rect.top);
    face->move(rect.left, rect.top);
}

void CTemplateDialog::ShowWindow(int showCommand) {
    QWidget* face = m_face.data();
    if (!face) return;
    // SW_RESTORE only brings back a minimised face. Every other command except SW_HIDE simply
    // shows the face.
    if (showCommand == SW_HIDE) face->hide();
    else if (showCommand == SW_RESTORE && face->isMinimized()) face->showNormal();
    else face->show();
}

BOOL CTemplateDialog::IsWindowVisible() const {
    const QWidget* face = m_face.data();
    return face && face->isVisible() ? TRUE : FALSE;
}

BOOL CTemplateDialog::IsIconic() const {
    const QWidget* face = m_face.data();
    return face && face->isMinimized() ? TRUE : FALSE;
}

void CTemplateDialog::Invalidate() {
    if (QWidget* face = m_face.data()) face->update();
}

void CTemplateDialog::SetFocus() {
    if (QWidget* face = m_face.data()) face->setFocus(Qt::OtherFocusReason);
}

// Acts on the top-level window, which for a page is the window that contains it.
void CTemplateDialog::BringToFront() {
    QWidget* face = m_face.data();
    if (!face) return;
    QWidget* top = face->window();
    if (top->isMinimized()) top->showNormal();
    top->raise();
    top->activateWindow();
}

void CTemplateDialog::SetCursorShape(CursorShape shape) {
    QWidget* face = m_face.data();
    if (!face) return;
    // Only Hand sets a cursor of its own. Any other shape clears it, so the face falls back to the
    // cursor it inherits.
    if (shape == CursorShape::Hand) face->setCursor(Qt::PointingHandCursor);
    else face->unsetCursor();
}

void CTemplateDialog::CheckDlgButton(int id, UINT check) {
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id))) {
        // Signals stay blocked while the state changes, so no toggled or clicked handler runs. Any
        // value other than BST_CHECKED, including BST_INDETERMINATE, clears the button.
        const QSignalBlocker quiet(b);
        if (auto* radio = qobject_cast<QRadioButton*>(b); radio && check != BST_CHECKED) {
            // Exclusive radios cannot be cleared one by one.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        } else {
            b->setChecked(check == BST_CHECKED);
        }
    }
}

UINT CTemplateDialog::IsDlgButtonChecked(int id) const {
    const auto* b = qobject_cast<const QAbstractButton*>(GetDlgItem(id));
    // A missing control, or one that is not a button, reads as unchecked.
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CTemplateDialog::SetDlgItemText(int id, const std::string& text) {
    QWidget* w = GetDlgItem(id);
    const QString t = QString::fromStdString(text);
    const QSignalBlocker quiet(w);
    // The widget types are tried in order. A combo box, a list, or a missing id keeps its
    // contents, and a null widget gets a blocker that does nothing.
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
}

std::string CTemplateDialog::GetDlgItemText(int id) const {
    const QWidget* w = GetDlgItem(id);
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text().toStdString();
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().toStdString();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText().toStdString();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text().toStdString();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title().toStdString();
    // A combo box gives its current text, and any other widget gives an empty string.
    if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText().toStdString();
    return {};
}

// The value is written in decimal, so -12 becomes "-12".
void CTemplateDialog::SetDlgItemInt(int id, int value) { SetDlgItemText(id, std::to_string(value)); }

void CTemplateDialog::EnableDlgItem(int id, BOOL enable) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable != FALSE);
}

BOOL CTemplateDialog::IsDlgItemEnabled(int id) const {
    const QWidget* w = GetDlgItem(id);
    return w && w->isEnabled() ? TRUE : FALSE;
}

void CTemplateDialog::ShowDlgItem(int id, BOOL show) {
    if (QWidget* w = GetDlgItem(id)) w->setVisible(show != FALSE);
}

void CTemplateDialog::SetDlgItemFont(int id, const QFont& font) {
    if (QWidget* w = GetDlgItem(id)) w->setFont(font);
}

// Each wrapper receives nullptr when the id is missing or belongs to a different kind of control.
CComboBox CTemplateDialog::GetComboBox(int id) const { return CComboBox(qobject_cast<QComboBox*>(GetDlgItem(id))); }
CListBox CTemplateDialog::GetListBox(int id) const { return CListBox(qobject_cast<QListWidget*>(GetDlgItem(id))); }
CSliderCtrl CTemplateDialog::GetSliderCtrl(int id) const { return CSliderCtrl(qobject_cast<QSlider*>(GetDlgItem(id))); }
CSpinButtonCtrl CTemplateDialog::GetSpinButtonCtrl(int id) const {
    return CSpinButtonCtrl(dynamic_cast<detail::UpDownWidget*>(GetDlgItem(id)));
}
CHotKeyCtrl CTemplateDialog::GetHotKeyCtrl(int id) const {
    return CHotKeyCtrl(dynamic_cast<detail::HotKeyField*>(GetDlgItem(id)));
}

}  // namespace brev
