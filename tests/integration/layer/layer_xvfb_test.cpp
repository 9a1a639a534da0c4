// A layer on a real X server, read back pixel by pixel: a picture and a
// fade step as X shows them without a compositor (premultiplied pixels,
// unblended, cut to the visible ones) and blended with the window below
// under one; the same picture shown again after others, a layer hidden and
// shown again, a change of stacking, another window passing over it, and
// the keyboard taken after a change of stacking, and the window unmanaged
// under a window manager.

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/layer/qt_layer.h"
#include "platform/layer/x11_picture.h"
#include "platform/x11/xcb_handles.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/xserver/override_window.h"
#include "tests/support/xserver/server_before_qt.h"
#include "tests/support/xserver/xvfb_server.h"

namespace brev::test {
namespace {

XvfbServer* g_server = nullptr;

// Built three times: on a server with the Composite extension, whose
// translucent windows are 32 bits deep and keep their pixels while covered;
// on one without it, whose windows are plain and must be drawn again when
// uncovered; and with Qt scaling the screen by 2, where a picture's pixel
// is a block of 2 × 2 device pixels. Each has its tests' own names.
#ifdef BREV_LAYER_TEST_WITHOUT_COMPOSITE
constexpr XServerKind kServerKind = XServerKind::XvfbWithoutComposite;
#define LayerOnXTest LayerOnPlainXTest
#else
constexpr XServerKind kServerKind = XServerKind::Xvfb;
#endif
#ifdef BREV_LAYER_TEST_SCALE
constexpr int kScale = BREV_LAYER_TEST_SCALE;
#define LayerOnXTest LayerOnScaledXTest
#else
constexpr int kScale = 1;
#endif

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr QRgb kBelow = qRgb(0x33, 0x66, 0x99);  // the window beneath every layer
constexpr int kLayerX = 120;  // where the layers stand, in Qt's pixels
constexpr int kLayerY = 100;
// The same on the screen, in device pixels.
constexpr int kScreenX = kLayerX * kScale;
constexpr int kScreenY = kLayerY * kScale;

// An ordinary window of one colour beneath the layers.
class Below final : public QWidget {
public:
    Below() {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(60, 60, 360, 240);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(kBelow));
    }
};

bool Pump(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return WaitFor(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return condition();
        },
        timeout);
}

// A 90 × 30 picture in three bands: opaque `colour`, then blue at alpha 200,
// then clear. Premultiplied, written word by word.
QImage Bands(QRgb colour) {
    QImage image(90, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[x] = x < 30 ? qPremultiply(colour | 0xFF000000u) : x < 60 ? qPremultiply(qRgba(0, 40, 255, 200)) : 0u;
        }
    }
    return image;
}

std::uint32_t Rgb(QRgb p) { return p & 0xFFFFFFu; }

// What X shows of a layer showing `surface` at `alpha` without a compositor:
// the premultiplied pixels scaled by the alpha, unblended, where the cut lets
// them through (the opaque and the alpha-200 band), the window below elsewhere.
std::uint32_t Unblended(QRgb premultiplied, int alpha, bool cut = true) {
    if (cut && qAlpha(premultiplied) == 0) return Rgb(kBelow);
    const auto scale = [alpha](int c) { return (c * alpha + 127) / 255; };
    return static_cast<std::uint32_t>(scale(qRed(premultiplied)) << 16 | scale(qGreen(premultiplied)) << 8 |
                                      scale(qBlue(premultiplied)));
}

// The same under a compositor: the scaled pixel over the window below.
QRgb Blended(QRgb premultiplied, int alpha) {
    const double a = alpha / 255.0;
    const double cover = qAlpha(premultiplied) * a / 255.0;
    const auto channel = [&](int src, int below) { return static_cast<int>(src * a + below * (1.0 - cover) + 0.5); };
    return qRgb(channel(qRed(premultiplied), qRed(kBelow)), channel(qGreen(premultiplied), qGreen(kBelow)),
                channel(qBlue(premultiplied), qBlue(kBelow)));
}

// Pixels of the screen at the layer that differ from `expected` (by more than
// `tolerance` in any channel), with a description of the first. On a scaled
// screen each of the surface's pixels is a block of device pixels, unless the
// surface was drawn at the screen's ratio (its devicePixelRatio).
int WrongPixels(const QImage& surface, const std::function<std::uint32_t(QRgb)>& expected, int tolerance,
                std::string* first) {
    const int block = std::max(1, kScale / std::max(1, static_cast<int>(surface.devicePixelRatio())));
    const auto shot = g_server->Grab(kScreenX, kScreenY, surface.width() * block, surface.height() * block);
    if (!shot) return -1;
    int wrong = 0;
    for (int y = 0; y < surface.height() * block; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(surface.constScanLine(y / block));
        for (int x = 0; x < surface.width() * block; ++x) {
            const std::uint32_t want = expected(row[x / block]);
            const std::uint32_t got = shot->At(x, y);
            const auto off = [&](int shift) {
                return std::abs(static_cast<int>((want >> shift) & 0xFF) - static_cast<int>((got >> shift) & 0xFF));
            };
            if (off(16) > tolerance || off(8) > tolerance || off(0) > tolerance) {
                if (wrong++ == 0 && first) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d) is %06x, not %06x", x, y, got, want);
                    *first = text;
                }
            }
        }
    }
    return wrong;
}

// The top-level windows mapped at the layer's place with the surface's
// size, as another client finds them: whether each is override-redirect.
std::vector<bool> MappedWindowsAt(const QImage& surface) {
    std::vector<bool> overrideRedirect;
    const xcb::Connection connection{xcb_connect(g_server->display().c_str(), nullptr)};
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c)) return overrideRedirect;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb::Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)};
    if (!tree) return overrideRedirect;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb::Reply<xcb_get_window_attributes_reply_t> attributes{
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr)};
        const xcb::Reply<xcb_get_geometry_reply_t> geometry{
            xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr)};
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        if (geometry->x == kScreenX && geometry->y == kScreenY && geometry->width == surface.width() * kScale &&
            geometry->height == surface.height() * kScale) {
            overrideRedirect.push_back(attributes->override_redirect != 0);
        }
    }
    return overrideRedirect;
}

// Runs openbox on the server until the object goes.
class WindowManager {
public:
    WindowManager()
        : m_process(std::vector<std::string>{"openbox", "--sm-disable"},
                    std::map<std::string, std::string>{{"DISPLAY", g_server->display()}}, m_logs.file("openbox.log")) {}
    ~WindowManager() { m_process.Terminate(); }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    // TRUE once it has announced itself on the root window.
    bool Running() const {
        return WaitFor([&] {
            std::string out;
            return RunProgram({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {{"DISPLAY", g_server->display()}},
                              &out) == 0 &&
                   out.find("window id") != std::string::npos;
        });
    }
    [[nodiscard]] std::string Log() const { return ReadFile(m_logs.file("openbox.log")); }

private:
    TempDir m_logs;
    ChildProcess m_process;
};

class LayerOnXTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_server, nullptr);
        ASSERT_TRUE(g_server->started()) << "Xvfb did not start";
        below.show();
        ASSERT_TRUE(Pump([&] { return g_server->PixelAt(kScreenX, kScreenY) == Rgb(kBelow); }))
            << "the window below never showed";
    }

    std::unique_ptr<ILayer> MakeLayer() {
        auto layer = factory.CreateLayer({});
        layer->Move(kLayerX, kLayerY);
        return layer;
    }

    // The screen shows `surface` at `alpha` as X does without a compositor.
    // `cut` false: a window not cut to the picture shows its clear pixels black.
    ::testing::AssertionResult ShowsUnblended(const QImage& surface, int alpha, bool cut = true) {
        std::string first;
        int wrong = -1;
        Pump([&] {
            wrong = WrongPixels(surface, [alpha, cut](QRgb p) { return Unblended(p, alpha, cut); }, 0, &first);
            return wrong == 0;
        });
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels wrong at alpha " << alpha << ", first " << first;
    }

    ::testing::AssertionResult ShowsBelowOnly(const QImage& surface) {
        std::string first;
        int wrong = -1;
        Pump([&] {
            wrong = WrongPixels(surface, [](QRgb) { return Rgb(kBelow); }, 0, &first);
            return wrong == 0;
        });
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels are not the window below, first " << first;
    }

    Below below;
    QtLayerFactory factory;
};

TEST_F(LayerOnXTest, APictureAndItsFadeStepsShowTheScaledPixelsUnblended) {
    ASSERT_TRUE(X11PicturesAvailable()) << "the server cannot draw layers from its own pictures";
    auto layer = MakeLayer();
    const QImage surface = Bands(qRgb(200, 100, 50));
    // A fade in and out as the popups step: the same picture at each alpha.
    for (int alpha : {51, 128, 201, 255, 77}) {
        layer->Push(surface, alpha);
        EXPECT_TRUE(ShowsUnblended(surface, alpha));
    }
    // Alpha 0 takes it off the screen: nothing black is left behind.
    layer->Push(surface, 0);
    EXPECT_TRUE(ShowsBelowOnly(surface));
}

// A surface drawn at the screen's ratio: the window keeps the surface's
// logical size, and every device pixel is the surface's own, so columns one
// device pixel wide (which no picture of logical pixels can show) reach the
// screen as they are.
TEST_F(LayerOnXTest, ASurfaceDrawnAtTheScreensRatioShowsPixelForPixel) {
    ASSERT_TRUE(X11PicturesAvailable()) << "the server cannot draw layers from its own pictures";
    auto layer = MakeLayer();
    EXPECT_EQ(layer->DevicePixelRatio(), kScale);
    QImage surface(90 * kScale, 30 * kScale, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < surface.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(surface.scanLine(y));
        for (int x = 0; x < surface.width(); ++x) row[x] = x % 2 ? qRgb(250, 250, 250) : qRgb(10, 20 + y % 200, 30);
    }
    surface.setDevicePixelRatio(kScale);
    for (int alpha : {255, 128}) {
        layer->Push(surface, alpha);
        EXPECT_TRUE(ShowsUnblended(surface, alpha)) << alpha;
    }
    // Beyond its logical size the window below shows.
    ASSERT_TRUE(Pump([&] { return g_server->PixelAt(kScreenX + 90 * kScale + 1, kScreenY + 2) == Rgb(kBelow); }));
    EXPECT_EQ(g_server->PixelAt(kScreenX + 2, kScreenY + 30 * kScale + 1), Rgb(kBelow));
}

TEST_F(LayerOnXTest, APictureShownAgainAfterOthersShowsItsOwnPixels) {
    auto layer = MakeLayer();
    const QImage red = Bands(qRgb(220, 0, 0));
    const QImage green = Bands(qRgb(0, 210, 0));
    const QImage grey = Bands(qRgb(90, 90, 90));
    for (const QImage* s : {&red, &green, &grey, &red, &grey, &green}) {
        layer->Push(*s, 255);
        EXPECT_TRUE(ShowsUnblended(*s, 255));
    }
    // Again at another alpha, as a meter fading out over its frames.
    layer->Push(red, 102);
    EXPECT_TRUE(ShowsUnblended(red, 102));
}

TEST_F(LayerOnXTest, ALayerHiddenAndShownAgainShowsItsPicture) {
    auto layer = MakeLayer();
    const QImage surface = Bands(qRgb(10, 180, 160));
    layer->Push(surface, 255);
    ASSERT_TRUE(ShowsUnblended(surface, 255));
    layer->SetVisible(false);
    EXPECT_TRUE(ShowsBelowOnly(surface));
    layer->SetVisible(true);
    EXPECT_TRUE(ShowsUnblended(surface, 255));
    // Unmapped at alpha 0 by a fade, mapped again by the next fade's step.
    layer->Push(surface, 0);
    EXPECT_TRUE(ShowsBelowOnly(surface));
    layer->Push(surface, 153);
    EXPECT_TRUE(ShowsUnblended(surface, 153));
}

TEST_F(LayerOnXTest, AfterAChangeOfStackingTheLayerIsDrawnInItsNewWindow) {
    auto layer = MakeLayer();
    const QImage first = Bands(qRgb(240, 200, 0));
    const QImage second = Bands(qRgb(120, 0, 200));
    layer->Push(first, 255);
    ASSERT_TRUE(ShowsUnblended(first, 255));
    layer->SetZOrder(kLayerNormal);
    layer->SetZOrder(kLayerOnTop);
    EXPECT_TRUE(ShowsUnblended(first, 255));
    layer->Push(first, 128);
    EXPECT_TRUE(ShowsUnblended(first, 128));
    layer->Push(second, 255);
    EXPECT_TRUE(ShowsUnblended(second, 255));
    // Hidden, restacked while hidden, then shown by a push.
    layer->Push(second, 0);
    layer->SetZOrder(kLayerBelow);
    layer->SetZOrder(kLayerOnTop);
    layer->Push(first, 204);
    EXPECT_TRUE(ShowsUnblended(first, 204));
}

// Another program's window passes over the layer and goes again: the
// layer's pixels come back as they were, at the alpha of its last step.
// Counts the exposures Qt hands to the windows other than `skip`.
class ExposeCounter final : public QObject {
public:
    explicit ExposeCounter(const QWindow* skip) : m_skip(skip) { QCoreApplication::instance()->installEventFilter(this); }
    ~ExposeCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    ExposeCounter(const ExposeCounter&) = delete;
    ExposeCounter& operator=(const ExposeCounter&) = delete;
    int count = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Expose && object != m_skip && qobject_cast<QWindow*>(object)) ++count;
        return false;
    }

private:
    const QWindow* m_skip;
};

// A meter's frame lit `width` pixels from the left, the rest clear.
QImage LitTo(int width) {
    QImage image(90, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(0u);
    QPainter p(&image);
    p.fillRect(0, 0, width, 30, QColor(250, 120, 0));
    return image;
}

// A rising meter: each frame's cut is larger than the last. The frame is
// drawn whole after its cut, so the server is not asked to tell the layer
// of the pixels the cut adds, which would only wake it to draw the same
// frame again; the frames show all the same.
TEST_F(LayerOnXTest, AFrameWithALargerCutShowsWithoutAnExposureOfItsOwn) {
    auto layer = MakeLayer();
    layer->Push(LitTo(20), 255);
    ASSERT_TRUE(ShowsUnblended(LitTo(20), 255));
    ExposeCounter exposures(below.windowHandle());
    for (const int width : {40, 60, 90}) {
        const QImage frame = LitTo(width);
        layer->Push(frame, 255);
        EXPECT_TRUE(ShowsUnblended(frame, 255)) << width;
    }
    // What the server sent before the last frame showed is here by now.
    Pump([&] { return exposures.count > 0; }, std::chrono::milliseconds(300));
    EXPECT_EQ(exposures.count, 0);
}

TEST_F(LayerOnXTest, ALayerUncoveredByAnotherWindowIsDrawnAgain) {
    auto layer = MakeLayer();
    const QImage surface = Bands(qRgb(250, 120, 0));
    layer->Push(surface, 255);
    layer->Push(surface, 166);
    ASSERT_TRUE(ShowsUnblended(surface, 166));

    const xcb::Connection connection{xcb_connect(g_server->display().c_str(), nullptr)};
    xcb_connection_t* other = connection.get();
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    // Green, and over everything.
    const xcb_window_t cover = MapOverrideRedirectWindow(other, kScreenX - 10, kScreenY - 10, 200, 100, 0x00FF00u);
    EXPECT_TRUE(Pump([&] { return g_server->PixelAt(kScreenX + 5, kScreenY + 5) == 0x00FF00u; }))
        << "the covering window never showed";
    // Moved over part of it, then away.
    const std::uint32_t place[] = {static_cast<std::uint32_t>(kScreenX + 45), static_cast<std::uint32_t>(kScreenY + 10)};
    xcb_configure_window(other, cover, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(other);
    EXPECT_TRUE(Pump([&] { return g_server->PixelAt(kScreenX + 50, kScreenY + 15) == 0x00FF00u; }));
    xcb_unmap_window(other, cover);
    xcb_destroy_window(other, cover);
    xcb_flush(other);
    EXPECT_TRUE(ShowsUnblended(surface, 166));
}

// A translucent window that Qt leaves to the X server to draw.
class ServerDrawn final : public QWidget {
public:
    ServerDrawn() {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_PaintOnScreen);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}
};

TEST_F(LayerOnXTest, TheServerKeepsEachPictureOnceAndOnlyTheLatestOnes) {
    ServerDrawn window;
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(kLayerX, kLayerY, 90, 30);
    window.show();
    ASSERT_TRUE(Pump([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    const WId id = window.windowHandle()->winId();
    const double scale = window.windowHandle()->devicePixelRatio();
    EXPECT_EQ(scale, kScale);

    X11LayerPictures pictures;
    const QImage red = Bands(qRgb(220, 0, 0));
    const QImage green = Bands(qRgb(0, 210, 0));
    pictures.Show(id, red, 255, scale);
    pictures.Show(id, green, 255, scale);
    pictures.Show(id, red, 128, scale);
    EXPECT_EQ(pictures.Uploads(), 2u);  // red met again: not sent again
    EXPECT_TRUE(ShowsUnblended(red, 128, false));
    // A copy has pixels of its own, so it goes up too.
    pictures.Show(id, red.copy(), 255, scale);
    EXPECT_EQ(pictures.Uploads(), 3u);

    // Many small pictures: the oldest go, the count stays bounded.
    std::vector<QImage> frames;
    for (int i = 0; i < 100; ++i) frames.push_back(Bands(qRgb(i, 2 * i, 0)));
    for (const QImage& f : frames) pictures.Show(id, f, 255, scale);
    EXPECT_LE(pictures.KeptCount(), 64u);
    EXPECT_TRUE(ShowsUnblended(frames.back(), 255, false));
    // Large ones: the bytes stay bounded, the latest is kept whatever its size.
    const QImage big(1200, 600, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 3; ++i) {
        QImage b = big.copy();
        b.fill(qRgba(0, 0, 100 + i, 255));
        pictures.Show(id, b, 255, scale);
    }
    EXPECT_EQ(pictures.KeptCount(), 1u);
    EXPECT_EQ(pictures.KeptBytes(), static_cast<std::size_t>(big.sizeInBytes()));
    pictures.Show(id, red, 255, scale);  // the big one goes, over the bound with it
    EXPECT_EQ(pictures.KeptCount(), 1u);
    pictures.Show(id, green, 255, scale);
    pictures.Show(id, red, 255, scale);
    EXPECT_EQ(pictures.KeptCount(), 2u);
    // Gone from the screen: only the latest stays, and it needs no upload.
    pictures.KeepOnlyLatest();
    EXPECT_EQ(pictures.KeptCount(), 1u);
    EXPECT_EQ(pictures.KeptBytes(), static_cast<std::size_t>(red.sizeInBytes()));
    const std::uint64_t before = pictures.Uploads();
    pictures.Show(id, red, 255, scale);
    EXPECT_EQ(pictures.Uploads(), before);
    EXPECT_TRUE(ShowsUnblended(red, 255, false));
}

// A window manager neither frames nor places a layer: it is unmanaged and
// stands where it was put, whatever stacking it is given.
TEST_F(LayerOnXTest, UnderAWindowManagerALayerIsUnmanagedAndStandsWhereItWasPut) {
    const WindowManager manager;
    ASSERT_TRUE(manager.Running()) << manager.Log();
    const QImage surface = Bands(qRgb(30, 200, 90));
    for (int mode : {kLayerOnTop, kLayerNormal}) {
        SCOPED_TRACE(mode == kLayerOnTop ? "on top" : "among the others");
        auto layer = MakeLayer();
        layer->SetZOrder(mode);
        layer->Push(surface, 255);
        EXPECT_TRUE(ShowsUnblended(surface, 255));
        EXPECT_EQ(MappedWindowsAt(surface), std::vector<bool>{true}) << "not one override-redirect window there";
        layer.reset();
        EXPECT_TRUE(ShowsBelowOnly(surface));
    }
}

// The keyboard taken after a change of stacking: with or without a window
// manager the unmanaged window holds it with a grab.
TEST_F(LayerOnXTest, AfterAChangeOfStackingTheKeyboardComesToTheWindowShown) {
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "under openbox" : "without a window manager");
        std::unique_ptr<WindowManager> manager;
        if (managed) {
            manager = std::make_unique<WindowManager>();
            ASSERT_TRUE(manager->Running()) << manager->Log();
        }
        auto layer = MakeLayer();
        std::vector<UINT> keys;
        layer->SetKeyHandler([&](const LayerKeyEvent& e) { keys.push_back(e.vk); });
        const QImage surface = Bands(qRgb(60, 160, 60));
        layer->Push(surface, 255);
        layer->SetZOrder(kLayerNormal);
        layer->SetZOrder(kLayerOnTop);
        // Asked again until the key comes, as the countdown keeps asking:
        // a window manager hands the focus over in its own time.
        bool taken = false;
        EXPECT_TRUE(Pump([&] {
            taken = layer->TakeKeyboard() == TRUE || taken;
            if (taken) RunProgram({"xdotool", "key", "Escape"}, {{"DISPLAY", g_server->display()}});
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return !keys.empty();
        })) << (taken ? "taken, but no key came" : "the keyboard was never taken");
        if (!keys.empty()) {
            EXPECT_EQ(keys.front(), 0x1Bu);
        }
        layer->ReleaseKeyboard();
        layer.reset();
    }
}

// Under a compositing manager the alpha is in the window's pixels, and the
// compositor blends them with the window below; at alpha 0 the window is
// unmapped, not left on the screen for the compositor to show or not.
TEST_F(LayerOnXTest, UnderACompositorAFadeStepBlendsWithTheWindowBelow) {
    if (kServerKind == XServerKind::XvfbWithoutComposite) GTEST_SKIP() << "no compositor runs without Composite";
    ChildProcess compositor({"xcompmgr", "-n"}, {{"DISPLAY", g_server->display()}});
    ASSERT_TRUE(compositor.started());
    ASSERT_TRUE(WaitFor([&] {
        std::string out;
        RunProgram({"xwininfo", "-display", g_server->display(), "-root", "-children"}, {}, &out);
        return out.find("\"xcompmgr\"") != std::string::npos;
    })) << "xcompmgr did not start";
    auto layer = MakeLayer();
    const QImage surface = Bands(qRgb(200, 100, 50));
    for (int alpha : {128, 255}) {
        std::string first;
        int wrong = -1;
        // The layer asks for the compositor at a new picture, at most twice a
        // second: each try pushes a picture of its own.
        Pump([&] {
            layer->Push(surface.copy(), alpha);
            wrong = WrongPixels(surface, [alpha](QRgb p) { return Rgb(Blended(p, alpha)); }, 3, &first);
            return wrong == 0;
        });
        EXPECT_EQ(wrong, 0) << "alpha " << alpha << ": first " << first;
    }
    EXPECT_EQ(MappedWindowsAt(surface).size(), 1u);
    layer->Push(surface, 0);
    EXPECT_TRUE(ShowsBelowOnly(surface));
    EXPECT_TRUE(Pump([&] { return MappedWindowsAt(surface).empty(); })) << "still mapped at alpha 0";
    layer.reset();
    compositor.Terminate();
    // The next test's layers must learn that it has gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
}

}  // namespace
}  // namespace brev::test

int main(int argc, char** argv) {
    // Qt's pixels twice the device's, as on a screen of 192 dots an inch.
    if (brev::test::kScale != 1) ::setenv("QT_SCALE_FACTOR", std::to_string(brev::test::kScale).c_str(), 1);
    const auto server = brev::test::StartServerBeforeQt(argc, argv, brev::test::kScreenWidth, brev::test::kScreenHeight,
                                                           brev::test::kServerKind);
    brev::test::g_server = server.get();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
