/*
 * Implements the Qt widgets that stand in for template controls Qt lacks or draws differently.
 * TrackbarWidget reports each paint after the slider has drawn. UpDownWidget lays two
 * auto-repeating arrow buttons over the halves of its height, asks onStep before each step, clamps
 * the position to its range and writes it into the buddy edit. TabControlWidget hosts a tab bar
 * above a frame it paints itself, forwards presses on a tab to onTabPressed and keeps the wheel
 * from switching tabs. LinkLabel calls onClicked only for a left press and release that both fall
 * inside it; each callback may be empty and is checked before use.
 */
#include "common/dialog/control_widgets.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolButton>

namespace brev::detail {

TrackbarWidget::TrackbarWidget(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::TicksBelow);
    // A page step of 1 makes a click in the groove or a page key move by one step, the same as an
    // arrow key.
    setPageStep(1);
}

void TrackbarWidget::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    // The callback runs after the base class has drawn, so the listener learns of a paint that is
    // already complete.
    if (onPainted) onPainted();
}

UpDownWidget::UpDownWidget(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    for (QToolButton* b : {m_up, m_down}) {
        // Holding an arrow repeats its clicked signal, so each repeat becomes one Step.
        b->setAutoRepeat(true);
        // Pressing an arrow does not take the keyboard focus.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    QObject::connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    QObject::connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDownWidget::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower arrow takes height - half, so an odd height gives it the spare pixel: a height of
    // 21 gives 10 and 11.
    m_down->setGeometry(0, half, width(), height() - half);
}

void UpDownWidget::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    // Re-clamps the current position into the new range and refreshes the buddy: with position 50,
    // SetRange(0, 10) leaves 10.
    SetPos(m_pos);
}

void UpDownWidget::SetPos(int position) {
    // Taking the min and max lets a reversed range clamp too: with range 10..0, position 15
    // becomes 10.
    const int lo = std::min(m_lower, m_upper);
    const int hi = std::max(m_lower, m_upper);
    m_pos = std::clamp(position, lo, hi);
    // m_buddy is a QPointer, so an edit that has been deleted reads as null and is skipped.
    if (m_buddy) m_buddy->setText(QString::number(m_pos));
}

void UpDownWidget::Step(int delta) {
    // The platform's arrows count the other way when the range is reversed.
    const int signedDelta = m_lower <= m_upper ? delta : -delta;
    // onStep sees the position before the step and the signed step; false leaves the position
    // unchanged, and with no callback every step is taken. With range 10..0, the up arrow passes
    // -1 and position 5 becomes 4.
    if (onStep && !onStep(m_pos, signedDelta)) return;
    SetPos(m_pos + signedDelta);
}

namespace {

// Tabs as narrow as their text allows, so a row of many fits without
// scroll arrows, as the platform's own tab control lays them.
class CompactTabStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // Horizontal padding inside each tab, in pixels.
        if (metric == PM_TabBarTabHSpace) return 8;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

TabControlWidget::TabControlWidget(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this)) {
    auto* style = new CompactTabStyle;
    // setStyle does not take ownership of the style, so parenting it to the bar deletes it along
    // with the bar.
    style->setParent(m_bar);  // goes with the bar
    m_bar->setStyle(style);
    // paintEvent draws the page frame, so the bar's own base line is turned off, and without
    // expanding the tabs stay at their text width.
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setFocusPolicy(Qt::NoFocus);
    // Routes the bar's events through eventFilter so that wheel turns can be swallowed.
    m_bar->installEventFilter(this);
    QObject::connect(m_bar, &QTabBar::tabBarClicked, this, [this](int index) {
        // tabBarClicked reports -1 for a press outside any tab; such presses are dropped.
        if (index >= 0 && onTabPressed) onTabPressed(index);
    });
}

bool TabControlWidget::eventFilter(QObject* watched, QEvent* event) {
    // The tab owner decides what a click shows; the bar must not change
    // tabs by itself on a wheel turn.
    if (watched == m_bar && event->type() == QEvent::Wheel) return true;
    return QWidget::eventFilter(watched, event);
}

QRect TabControlWidget::ItemRect(int index) const {
    const QRect r = m_bar->tabRect(index);
    // tabRect is in the bar's coordinates and is shifted by the bar's offset; an index with no tab
    // yields an invalid rect, which becomes an empty QRect.
    return r.isValid() ? r.translated(m_bar->pos()) : QRect();
}

void TabControlWidget::resizeEvent(QResizeEvent*) {
    const QSize hint = m_bar->sizeHint();
    // The bar sits 2 px in and is at most the width minus 2 px on each side: a width of 100 with a
    // hint of 200 gives a bar 96 px wide.
    m_bar->setGeometry(2, 0, std::min(hint.width(), width() - 4), hint.height());
}

void TabControlWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_bar->sizeHint();
    frame.tabBarRect = m_bar->geometry();
    // The frame starts one pixel above the bar's bottom edge, so its top line runs beneath the
    // tabs.
    frame.rect = QRect(0, m_bar->height() - 1, width(), height() - m_bar->height() + 1);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A left press only arms the click; a release counts only after a press on this label.
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // A release outside the label cancels the click, as with a button: dragging off before
        // letting go opens nothing.
        if (rect().contains(event->position().toPoint()) && onClicked) onClicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace brev::detail
