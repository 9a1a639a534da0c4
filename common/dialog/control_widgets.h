#pragma once
// The Qt widgets behind template rows whose platform control Qt lacks or
// draws differently: a trackbar that tells when it paints, up-down arrows
// with a buddy edit, a tab control with a page area, a clickable label, a
// key-combination field's base. Their reports are callbacks, which the
// dialog turns into messages.

#include <functional>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QWidget>

class QTabBar;
class QToolButton;

namespace brev::detail {

// The list row whose selection was last reported, kept on the list itself.
inline constexpr char kNotifiedRow[] = "brevNotifiedRow";

class TrackbarWidget final : public QSlider {
public:
    explicit TrackbarWidget(QWidget* parent);
    std::function<void()> onPainted;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class UpDownWidget final : public QWidget {
public:
    explicit UpDownWidget(QWidget* parent);
    void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    [[nodiscard]] QLineEdit* Buddy() const { return m_buddy; }
    void SetRange(int lower, int upper);
    [[nodiscard]] int Lower() const { return m_lower; }
    [[nodiscard]] int Upper() const { return m_upper; }
    void SetPos(int position);
    [[nodiscard]] int Pos() const { return m_pos; }
    // One press of an arrow (+1 up, -1 down), as the user makes it.
    void Step(int delta);
    // Asked before a step is taken; false refuses it.
    std::function<bool(int position, int delta)> onStep;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
    QPointer<QLineEdit> m_buddy;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
};

class TabControlWidget final : public QWidget {
public:
    explicit TabControlWidget(QWidget* parent);
    [[nodiscard]] QTabBar* Bar() const { return m_bar; }
    // Tab `index` in this widget's pixels.
    [[nodiscard]] QRect ItemRect(int index) const;
    std::function<void(int index)> onTabPressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabBar* m_bar;
};

class LinkLabel final : public QLabel {
public:
    explicit LinkLabel(QWidget* parent);
    std::function<void()> onClicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

}  // namespace brev::detail
