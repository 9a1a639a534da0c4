#pragma once
// A desktop of our own for the agent: a private X server and sound server,
// an installation folder with the shipped skins and a settings file the test
// writes, and the real Brev (or BrevMeters) started in it.

#include <map>
#include <memory>
#include <string>

#include <QImage>

#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/pulse/pulse_server.h"
#include "tests/support/wayland/sway_server.h"
#include "tests/support/xserver/xvfb_server.h"

namespace brev::test {

// Where the shipped Nocturne skin's volume popup draws: its background's
// size, and where its line of text stands in it.
struct NocturneVolume {
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 92;
    static constexpr int kTextLeft = 70;
    static constexpr int kTextTop = 8;
    static constexpr int kTextWidth = 220;
    static constexpr int kTextHeight = 34;
};

class AgentSession {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // On Xvfb, or on Xorg's dummy driver where a test reads back gamma ramps.
    explicit AgentSession(XServerKind kind = XServerKind::Xvfb);
    // On a headless sway of kWidth × kHeight, natively or with XWayland
    // (the programs then find both, as on a Wayland desktop).
    enum class Sway { Native, WithXWayland };
    explicit AgentSession(Sway desktop);
    // On Xvfb of width × height device pixels, the programs started with
    // `environment` beside their own (QT_SCALE_FACTOR for a scaled desktop).
    AgentSession(int width, int height, std::map<std::string, std::string> environment);
    ~AgentSession();

    [[nodiscard]] bool Ready() const { return m_ready; }
    // Unless `text` sets NotifyBattery, the battery popup is turned off: the
    // host's own power supply would otherwise put its picture into the
    // corners the tests look at, at every start and reload.
    void WriteSettings(const std::string& text) const;
    // Turns Skins/ into a folder of this session's own, holding links to
    // every shipped skin, so a test can write skin files beside them without
    // touching the build's. Returns its path.
    std::string OwnSkinsFolder() const;
    // Starts Brev and waits until other programs can find it.
    bool StartAgent();
    std::unique_ptr<ChildProcess> SpawnAgent() const;
    [[nodiscard]] bool AgentListening() const;
    int VolCtrl(const std::vector<std::string>& args, std::string* output = nullptr) const;
    // Posts a message to the agent the way another program does.
    bool PostToAgent(unsigned message, long long wParam = 0) const;
    // The same for any program's window, by its title.
    bool PostToWindow(const std::string& title, unsigned message, long long wParam = 0) const;
    // Whether a live window with this title answers in the session.
    [[nodiscard]] bool FindsWindow(const std::string& title) const;
    // Starts BrevMeters from the installation folder.
    [[nodiscard]] std::unique_ptr<ChildProcess> SpawnMeters() const;
    [[nodiscard]] std::map<std::string, std::string> Environment() const;
    [[nodiscard]] int SinkPercent() const;

    // The screen region where a popup of the given skin picture stands.
    [[nodiscard]] QImage ScreenRegion(int x, int y, int width, int height) const;
    // The screen's bottom-right corner, where a popup placed there stands.
    [[nodiscard]] QImage BottomRight(int width, int height) const;
    [[nodiscard]] static QImage SkinPicture(const std::string& relative);
    // The text a user reads in `region` (a line of a popup), as OCR reads
    // it from the picture scaled up three times; empty when it reads nothing.
    [[nodiscard]] static std::string ReadText(const QImage& region);
    // A picture of the shipped meter skins, relative to "Meter Skins".
    [[nodiscard]] static QImage MeterSkinPicture(const std::string& relative);
    // How many pixels of `screen` equal the opaque pixels of `picture`
    // (within a small tolerance), as a share of the picture's opaque pixels;
    // 0 for a region of another size (or none).
    [[nodiscard]] static double MatchShare(const QImage& screen, const QImage& picture);

    XvfbServer x;  // no server on sway
    std::unique_ptr<SwayServer> sway;  // on sway only
    PulseServer pulse;
    TempDir install;
    std::string runtimeDir;
    // The agent's session bus; empty: an address where no bus is, so the
    // agent never reaches the user's own.
    std::string sessionBus;
    // The agent's system bus (UPower); empty: an address where no bus is.
    std::string systemBus;
    // A program the agent is started under (its path is the last
    // argument), such as an emulated device tree; empty: none.
    std::vector<std::string> agentWrapper;
    std::unique_ptr<ChildProcess> agent;
    // On sway, the programs' QT_QPA_PLATFORM ("xcb": through XWayland, as a
    // user may choose); empty: they choose as on a user's Wayland desktop.
    std::string qtPlatform;

private:
    void Prepare();

    std::map<std::string, std::string> m_environment;  // beside the programs' own

    bool m_ready = false;
};

}  // namespace brev::test
