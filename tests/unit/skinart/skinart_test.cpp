// The generated skins parse, are complete and are drawn the same every run.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowercases byte by byte. The cast to unsigned char keeps std::tolower defined for bytes above
// 127.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A skin description: section and key names compare without regard to case.
class Ini {
public:
    // Reads line by line, storing values under lowercased section and key names. A later duplicate
    // key overwrites an earlier one. Lines before the first section and lines without '=' are
    // dropped. A file that cannot be opened yields an empty Ini that still keeps its path.
    static Ini load(const fs::path& file)
    {
        Ini ini;
        ini.m_file = file;
        std::ifstream in(file);
        std::string line;
        std::string section;
        while (std::getline(in, line)) {
            // Dropping a trailing CR lets files with CRLF endings give the same names and values
            // as LF files.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // A header needs at least "[]" with nothing around it. Whitespace is not trimmed, so "
            // [X]" is not taken as a header.
            if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
                section = lower(line.substr(1, line.size() - 2));
                // Touching the map creates the section even when no keys follow, so hasSection
                // reports empty sections too.
                ini.m_values[section];
            } else if (const auto eq = line.find('='); eq != std::string::npos && !section.empty()) {
                // Only the key is lowercased. The value is everything after the first '=', so
                // "A=b=c" stores "b=c" under "a".
                ini.m_values[section][lower(line.substr(0, eq))] = line.substr(eq + 1);
            }
        }
        return ini;
    }

    bool hasSection(const std::string& s) const { return m_values.count(lower(s)) != 0; }
    bool hasKey(const std::string& s, const std::string& k) const
    {
        const auto it = m_values.find(lower(s));
        return it != m_values.end() && it->second.count(lower(k)) != 0;
    }
    // A missing key and an empty value both give an empty string, and every caller in this file
    // treats the two alike.
    std::string value(const std::string& s, const std::string& k) const
    {
        if (!hasKey(s, k))
            return {};
        return m_values.at(lower(s)).at(lower(k));
    }
    int number(const std::string& s, const std::string& k, int fallback = 0) const
    {
        const std::string v = value(s, k);
        // A missing or empty value gives the fallback. Otherwise std::stoi reads a leading integer
        // and throws when there is none, which fails the running test.
        return v.empty() ? fallback : std::stoi(v);
    }
    // A file value resolved against the description's folder.
    fs::path path(const std::string& s, const std::string& k) const
    {
        // Backslash separators are turned into slashes so paths written in the skin's own style
        // resolve here.
        std::string v = value(s, k);
        std::replace(v.begin(), v.end(), '\\', '/');
        // An empty value yields an empty path rather than the folder itself, so existence checks
        // on it fail.
        return v.empty() ? fs::path() : m_file.parent_path() / v;
    }
    const fs::path& file() const { return m_file; }

private:
    fs::path m_file;
    // Maps section to key to raw value, with both names lowercased.
    std::map<std::string, std::map<std::string, std::string>> m_values;
};

// Returns a null image when the file is missing or cannot be decoded, and callers test isNull.
QImage image(const fs::path& p) { return QImage(QString::fromStdString(p.string())); }

QByteArray bytes(const fs::path& p)
{
    QFile f(QString::fromStdString(p.string()));
    // An unreadable file gives an empty array, which the format checks reject through their
    // minimum-size tests.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads little-endian by folding from the highest byte down. For example, bytes 01 02 03 04 give
// 0x04030201. The caller must keep at+3 inside the array.
std::uint32_t u32(const QByteArray& b, int at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b.at(at + i));
    return v;
}

std::uint16_t u16(const QByteArray& b, int at)
{
    // Reads little-endian 16 bits. For example, bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b.at(at)) | (static_cast<std::uint8_t>(b.at(at + 1)) << 8));
}

bool runGenerator(const fs::path& out)
{
    QProcess gen;
    auto env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the generator draw and save pictures with no display attached.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    gen.setProcessEnvironment(env);
    gen.start(QStringLiteral(BREV_SKINGEN), {QString::fromStdString(out.string())});
    // Waits with no time limit. Success needs a normal exit with code 0; a crash or a non-zero
    // code both count as failure.
    return gen.waitForFinished(-1) && gen.exitStatus() == QProcess::NormalExit && gen.exitCode() == 0;
}

std::vector<Ini> descriptions(const fs::path& folder)
{
    std::vector<fs::path> files;
    // Takes only regular .ini files directly inside the folder, not in its subfolders.
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".ini")
            files.push_back(e.path());
    // Sorting fixes the order of skins, so traces and failures appear the same on every run.
    std::sort(files.begin(), files.end());
    std::vector<Ini> out;
    for (const auto& f : files)
        out.push_back(Ini::load(f));
    return out;
}

// The frame size rule of the skinned popups: Frames divide the height; Meter
// steps are the width per step raised to one significant digit.
int frameSize(const QImage& img, bool frames, int count)
{
    // In frame mode one frame is the height divided by the count, using integer division.
    if (frames)
        return img.height() / count;
    // Integer division happens before the conversion, so a width of 125 with count 10 gives 12,
    // not 12.5.
    double w = img.width() / count;
    int tens = 0;
    // A value of exactly 10 is not divided. For 12, the loop gives w=1.2 and tens=1; the ceiling
    // is 2, which scales back to 20. Width 200 with count 10 stays 20, so size times count matches
    // the width only when width/count divides exactly and already has one significant digit.
    while (w > 10) {
        w /= 10.0;
        ++tens;
    }
    double size = std::ceil(w);
    while (tens-- > 0)
        size *= 10;
    return static_cast<int>(size);
}

class SkinArt : public ::testing::Test {
protected:
    // Runs once for the whole suite. It builds the Qt application that fonts and image decoding
    // need, then a temporary folder, then generates every skin into it a single time.
    static void SetUpTestSuite()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // These are static because QGuiApplication keeps references to argc and argv, which must
        // stay valid as long as the application lives.
        static int argc = 1;
        static char name[] = "skinart_tests";
        static char* argv[] = {name, nullptr};
        s_app = std::make_unique<QGuiApplication>(argc, argv);
        s_dir = std::make_unique<QTemporaryDir>();
        // The generator is not run if the temporary folder could not be made, and s_ok records
        // whether both steps worked.
        s_ok = s_dir->isValid() && runGenerator(root());
    }
    static void TearDownTestSuite()
    {
        // Resetting the folder deletes every generated file, and this happens before the
        // application goes away.
        s_dir.reset();
        s_app.reset();
    }
    // Each test checks s_ok first, so a failed generation gives one clear message per test instead
    // of a flood of missing-file errors.
    void SetUp() override { ASSERT_TRUE(s_ok) << "the generator did not run: " << BREV_SKINGEN; }

    static fs::path root() { return fs::path(s_dir->path().toStdString()); }
    // Agent skins live in "Skins" and meter skins in "Meter Skins", both under the generated root.
    static std::vector<Ini> agentSkins() { return descriptions(root() / "Skins"); }
    static std::vector<Ini> meterSkins() { return descriptions(root() / "Meter Skins"); }

    static std::unique_ptr<QGuiApplication> s_app;
    static std::unique_ptr<QTemporaryDir> s_dir;
    static bool s_ok;
};

std::unique_ptr<QGuiApplication> SkinArt::s_app;
std::unique_ptr<QTemporaryDir> SkinArt::s_dir;
bool SkinArt::s_ok = false;

struct Key {
    const char* section;
    const char* key;
};

// Every section and key an agent skin may carry, including the slider's.
constexpr Key kAgentKeys[] = {
    {"Volume_Back", "Image"}, {"Volume_Back", "Flip"},
    {"Volume_Text", "TextFormat"}, {"Volume_Text", "Font"}, {"Volume_Text", "Size"}, {"Volume_Text", "Style"},
    {"Volume_Text", "TextColor"}, {"Volume_Text", "Alpha"}, {"Volume_Text", "pos_x"}, {"Volume_Text", "pos_y"},
    {"Volume_Meter", "Image"}, {"Volume_Meter", "Animation"}, {"Volume_Meter", "Frames"}, {"Volume_Meter", "Flip"},
    {"Volume_Meter", "pos_x"}, {"Volume_Meter", "pos_y"},
    {"Volume_Peak_Meter", "Image"}, {"Volume_Peak_Meter", "Animation"}, {"Volume_Peak_Meter", "Frames"},
    {"Volume_Peak_Meter", "Flip"}, {"Volume_Peak_Meter", "pos_x"}, {"Volume_Peak_Meter", "pos_y"},
    {"Volume_Peak_Meter", "Alpha"},
    {"Volume_Mute", "Image"}, {"Volume_Mute", "Flip"},
    {"Brightness_Back", "Image"}, {"Brightness_Back", "Flip"},
    {"Brightness_Text", "TextFormat"}, {"Brightness_Text", "Font"}, {"Brightness_Text", "Size"},
    {"Brightness_Text", "Style"}, {"Brightness_Text", "TextColor"}, {"Brightness_Text", "Alpha"},
    {"Brightness_Text", "pos_x"}, {"Brightness_Text", "pos_y"},
    {"Brightness_Meter", "Image"}, {"Brightness_Meter", "Animation"}, {"Brightness_Meter", "Frames"},
    {"Brightness_Meter", "Flip"}, {"Brightness_Meter", "pos_x"}, {"Brightness_Meter", "pos_y"},
    {"Glass", "Image"}, {"Glass", "Flip"}, {"Glass", "pos_x"}, {"Glass", "pos_y"},
    {"CD_Back", "Image"}, {"CD_Back", "Flip"},
    {"Battery", "Image_AC"}, {"Battery", "Image_Online"}, {"Battery", "Image_Offline"}, {"Battery", "Image_Empty"},
    {"Battery", "Image_Full"},
    {"DeviceState", "Image"}, {"DeviceState", "animation_file"}, {"DeviceState", "Animation"},
    {"DeviceState", "Frames"}, {"DeviceState", "pos_x"}, {"DeviceState", "pos_y"},
    {"PowerState", "Image"}, {"PowerState", "animation_file"}, {"PowerState", "Animation"}, {"PowerState", "Frames"},
    {"PowerState", "pos_x"}, {"PowerState", "pos_y"},
    {"Icons", "Path"}, {"Icons", "TotalIcons"}, {"Icons", "MuteIcon"},
    {"Sound", "Sound_file"}, {"Sound", "Brightness_file"}, {"Sound", "BatteryPluged-In"},
    {"Sound", "BatteryPluged-Out"},
    {"About", "Name"}, {"About", "Author"}, {"About", "Comment"}, {"About", "Preview"}, {"About", "Website"},
    {"About", "Email"},
    {"Volumebar_back", "Image"}, {"Volumebar_back", "Vertical"},
    {"Volumebar_track", "ImageActive"}, {"Volumebar_track", "ImageNormal"}, {"Volumebar_track", "pos_x"},
    {"Volumebar_track", "pos_y"},
    {"Volumebar_tick", "ImageNormal"}, {"Volumebar_tick", "ImageActive"}, {"Volumebar_tick", "pos_x"},
    {"Volumebar_tick", "pos_y"}, {"Volumebar_tick", "max_x"}, {"Volumebar_tick", "max_y"},
};

// Chooses the check a named file must pass. Picture means any image Qt decodes, Bitmap a
// magenta-keyed 24-bit BMP, Icon an ICO container and Sound a PCM WAVE file.
enum class Kind { Picture, Bitmap, Icon, Sound };

struct FileKey {
    const char* section;
    const char* key;
    Kind kind;
};

// Lists every key whose value names a file, together with the check for that file.
constexpr FileKey kAgentFiles[] = {
    {"Volume_Back", "Image", Kind::Picture}, {"Volume_Meter", "Image", Kind::Picture},
    {"Volume_Peak_Meter", "Image", Kind::Picture}, {"Volume_Mute", "Image", Kind::Picture},
    {"Brightness_Back", "Image", Kind::Picture}, {"Brightness_Meter", "Image", Kind::Picture},
    {"Glass", "Image", Kind::Picture}, {"CD_Back", "Image", Kind::Picture},
    {"Battery", "Image_AC", Kind::Picture}, {"Battery", "Image_Online", Kind::Picture},
    {"Battery", "Image_Offline", Kind::Picture}, {"Battery", "Image_Empty", Kind::Picture},
    {"Battery", "Image_Full", Kind::Picture}, {"DeviceState", "Image", Kind::Picture},
    {"DeviceState", "animation_file", Kind::Picture}, {"PowerState", "Image", Kind::Picture},
    {"PowerState", "animation_file", Kind::Picture}, {"About", "Preview", Kind::Picture},
    {"Icons", "MuteIcon", Kind::Icon},
    {"Sound", "Sound_file", Kind::Sound}, {"Sound", "Brightness_file", Kind::Sound},
    {"Sound", "BatteryPluged-In", Kind::Sound}, {"Sound", "BatteryPluged-Out", Kind::Sound},
    {"Volumebar_back", "Image", Kind::Picture},
    {"Volumebar_track", "ImageActive", Kind::Bitmap}, {"Volumebar_track", "ImageNormal", Kind::Bitmap},
    {"Volumebar_tick", "ImageNormal", Kind::Bitmap}, {"Volumebar_tick", "ImageActive", Kind::Bitmap},
};

// Checks the ICO container by hand, then decodes it.
::testing::AssertionResult validIcon(const fs::path& p)
{
    const QByteArray b = bytes(p);
    // The six-byte ICO header holds reserved 0, type 1 for icon and a non-zero entry count, all
    // little-endian.
    if (b.size() < 6 || u16(b, 0) != 0 || u16(b, 2) != 1 || u16(b, 4) == 0)
        return ::testing::AssertionFailure() << p << " has no icon header";
    const int count = u16(b, 4);
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        // Directory entries follow the header at 16 bytes each, so entry i starts at 6+16*i. Byte
        // 0 is the width, bytes 8..11 the data length and bytes 12..15 the data offset.
        const int e = 6 + 16 * i;
        if (b.size() < e + 16)
            return ::testing::AssertionFailure() << p << " directory is cut short";
        const auto length = u32(b, e + 8);
        const auto offset = u32(b, e + 12);
        // Each picture's data must lie wholly inside the file.
        if (offset + length > static_cast<std::uint32_t>(b.size()))
            return ::testing::AssertionFailure() << p << " entry " << i << " runs past the file";
        sizes.push_back(static_cast<std::uint8_t>(b.at(e)));
    }
    // The icon must carry both a 16- and a 32-pixel-wide picture.
    for (int wanted : {16, 32})
        if (std::find(sizes.begin(), sizes.end(), wanted) == sizes.end())
            return ::testing::AssertionFailure() << p << " has no " << wanted << " px picture";
    // Decoding through Qt's ico reader catches damaged picture data that the header checks cannot
    // see.
    QImageReader reader(QString::fromStdString(p.string()), "ico");
    if (reader.read().isNull())
        return ::testing::AssertionFailure() << p << " does not decode: " << reader.errorString().toStdString();
    return ::testing::AssertionSuccess();
}

// RIFF/WAVE with 16-bit PCM that starts and ends in silence and never clips.
::testing::AssertionResult validSound(const fs::path& p)
{
    const QByteArray b = bytes(p);
    // Expects the canonical 44-byte layout, with the "fmt " chunk right after "WAVE" at offset 12.
    if (b.size() < 44 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE" || b.mid(12, 4) != "fmt ")
        return ::testing::AssertionFailure() << p << " is not RIFF/WAVE";
    // The RIFF length at offset 4 counts everything after the first 8 bytes.
    if (u32(b, 4) != static_cast<std::uint32_t>(b.size() - 8))
        return ::testing::AssertionFailure() << p << " RIFF length is wrong";
    // Format tag 1 means PCM, and offset 34 holds bits per sample, which must be 16.
    if (u16(b, 20) != 1 || u16(b, 34) != 16)
        return ::testing::AssertionFailure() << p << " is not 16-bit PCM";
    const int channels = u16(b, 22);
    const auto rate = u32(b, 24);
    // The data chunk must begin at 36 and fill the rest of the file exactly, so no chunk may come
    // after it.
    if (b.mid(36, 4) != "data" || u32(b, 40) != static_cast<std::uint32_t>(b.size() - 44))
        return ::testing::AssertionFailure() << p << " data chunk does not fill the file";
    const int samples = (b.size() - 44) / 2;
    // Each sample takes two bytes, and duration is samples / channels / rate. For example, 44100
    // mono samples at 44100 Hz last 1 s; only 0.03 to 2 s passes.
    const double seconds = static_cast<double>(samples) / channels / rate;
    if (seconds < 0.03 || seconds > 2.0)
        return ::testing::AssertionFailure() << p << " lasts " << seconds << " s";
    int peak = 0;
    for (int i = 0; i < samples; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(u16(b, 44 + 2 * i)))));
    const int first = std::abs(static_cast<std::int16_t>(u16(b, 44)));
    const int last = std::abs(static_cast<std::int16_t>(u16(b, b.size() - 2)));
    // The peak must be audible (at least 3000) and stay under 31000, leaving headroom below 32767
    // so nothing clips.
    if (peak >= 31000 || peak < 3000)
        return ::testing::AssertionFailure() << p << " peaks at " << peak;
    // The first and last samples must be within 300 of zero, so the sound starts and ends near
    // silence.
    if (first > 300 || last > 300)
        return ::testing::AssertionFailure() << p << " does not fade in and out: " << first << ", " << last;
    return ::testing::AssertionSuccess();
}

// Compares only the colour bytes against magenta and ignores alpha.
bool isKey(QRgb px) { return (px & 0xFFFFFF) == 0xFF00FF; }

// A 24-bit uncompressed BMP whose see-through parts are exactly magenta and
// whose drawn parts carry no magenta fringe.
::testing::AssertionResult validKeyedBitmap(const fs::path& p)
{
    const QByteArray b = bytes(p);
    // Offset 28 holds bits per pixel, which must be 24. Offset 30 holds the compression code,
    // which must be 0 for uncompressed.
    if (b.size() < 54 || b.left(2) != "BM" || u16(b, 28) != 24 || u32(b, 30) != 0)
        return ::testing::AssertionFailure() << p << " is not a 24-bit uncompressed bitmap";
    const QImage img = image(p);
    if (img.isNull())
        return ::testing::AssertionFailure() << p << " does not decode";
    // All four corners must be exactly the key colour, so the shape never touches the edge.
    const QRgb corners[] = {img.pixel(0, 0), img.pixel(img.width() - 1, 0), img.pixel(0, img.height() - 1),
                            img.pixel(img.width() - 1, img.height() - 1)};
    for (QRgb c : corners)
        if (!isKey(c))
            return ::testing::AssertionFailure() << p << " corner is not magenta";
    int drawn = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (isKey(px))
                continue;
            ++drawn;
            // A drawn pixel that is still strongly magenta counts as a fringe left by blending
            // against the key.
            if (qRed(px) > 200 && qGreen(px) < 70 && qBlue(px) > 200)
                return ::testing::AssertionFailure() << p << " has a magenta fringe at " << x << "," << y;
        }
    }
    // Fewer drawn pixels than one row's width counts as a nearly empty bitmap.
    if (drawn < img.width())
        return ::testing::AssertionFailure() << p << " is nearly empty";
    return ::testing::AssertionSuccess();
}

TEST_F(SkinArt, AgentSkinsTogetherUseEverySectionAndKey)
{
    const auto skins = agentSkins();
    // At least two skins are needed, and together they must carry every key in kAgentKeys.
    ASSERT_GE(skins.size(), 2u);
    for (const Key& k : kAgentKeys) {
        const bool used = std::any_of(skins.begin(), skins.end(), [&](const Ini& s) { return s.hasKey(k.section, k.key); });
        EXPECT_TRUE(used) << "[" << k.section << "] " << k.key << " appears in no agent skin";
    }
    // One skin reveals a meter bar, another steps through frames under glass.
    const auto meterSkin = std::find_if(skins.begin(), skins.end(),
                                        [](const Ini& s) { return s.value("Volume_Meter", "Animation") == "meter"; });
    const auto framesSkin = std::find_if(skins.begin(), skins.end(), [](const Ini& s) {
        return s.value("Volume_Meter", "Animation") == "frames" && !s.value("Glass", "Image").empty();
    });
    EXPECT_NE(meterSkin, skins.end());
    EXPECT_NE(framesSkin, skins.end());
}

TEST_F(SkinArt, EveryFileKeyNamesAFileThatDecodes)
{
    for (const Ini& skin : agentSkins()) {
        SCOPED_TRACE(skin.file().string());
        for (const FileKey& k : kAgentFiles) {
            if (skin.value(k.section, k.key).empty())
                continue;
            const fs::path p = skin.path(k.section, k.key);
            // ASSERT stops the test at the first missing file, so the format checks never run on a
            // path that does not exist.
            ASSERT_TRUE(fs::is_regular_file(p)) << "[" << k.section << "] " << k.key << ": " << p;
            switch (k.kind) {
            case Kind::Picture: EXPECT_FALSE(image(p).isNull()) << p; break;
            case Kind::Bitmap: EXPECT_TRUE(validKeyedBitmap(p)); break;
            case Kind::Icon: EXPECT_TRUE(validIcon(p)); break;
            case Kind::Sound: EXPECT_TRUE(validSound(p)); break;
            }
        }
        // The tray icon for every volume: Path + index + ".ico".
        const std::string prefix = skin.path("Icons", "Path").string();
        const int total = skin.number("Icons", "TotalIcons");
        ASSERT_GE(total, 2);
        ASSERT_TRUE(fs::is_directory(skin.path("Icons", "Path")));
        // The icon for a volume is volume*(total-1)/100, and only the first volume reaching each
        // index is checked, so each icon is tested once. For example, with total 5 the volumes 0,
        // 25, 50, 75 and 100 check icons 0 to 4.
        for (int volume = 0; volume <= 100; ++volume) {
            const int index = volume * (total - 1) / 100;
            if (volume == 0 || index != (volume - 1) * (total - 1) / 100) {
                EXPECT_TRUE(validIcon(prefix + std::to_string(index) + ".ico"));
            }
        }
    }
}

// A layer drawn over a picture. backSection names the section whose Image must contain it, so
// DeviceState and PowerState lie on their own Image.
struct Overlay {
    const char* section;
    const char* imageKey;
    const char* backSection;
};

constexpr Overlay kOverlays[] = {
    {"Volume_Meter", "Image", "Volume_Back"},
    {"Volume_Peak_Meter", "Image", "Volume_Back"},
    {"Brightness_Meter", "Image", "Brightness_Back"},
    {"DeviceState", "animation_file", "DeviceState"},
    {"PowerState", "animation_file", "PowerState"},
};

TEST_F(SkinArt, StripsMatchTheirFrameCountsAndLieOnTheirBackground)
{
    int checked = 0;
    for (const Ini& skin : agentSkins()) {
        SCOPED_TRACE(skin.file().string());
        for (const Overlay& o : kOverlays) {
            if (skin.value(o.section, o.imageKey).empty())
                continue;
            const QImage strip = image(skin.path(o.section, o.imageKey));
            const QImage back = image(skin.path(o.backSection, "Image"));
            ASSERT_FALSE(strip.isNull());
            ASSERT_FALSE(back.isNull());
            const std::string mode = skin.value(o.section, "Animation");
            const int count = skin.number(o.section, "Frames");
            QSize shown;
            // In frames mode the height must split evenly, and the layer on screen is one frame
            // tall.
            if (mode == "frames") {
                EXPECT_GE(count, 2) << o.section;
                EXPECT_LE(count, 101) << o.section;
                EXPECT_EQ(strip.height() % count, 0) << o.section << ": height " << strip.height();
                shown = QSize(strip.width(), strip.height() / count);
            } else {
                ASSERT_EQ(mode, "meter") << o.section;
                EXPECT_GE(count, 1) << o.section;
                EXPECT_LE(count, 100) << o.section;
                // Full level shows exactly the whole bar, each step a whole step.
                EXPECT_EQ(frameSize(strip, false, count) * count, strip.width()) << o.section;
                // 100 % count == 0 makes every step cover the same number of levels. For example,
                // 20 steps cover 5 levels each, while 30 would not divide 100.
                EXPECT_EQ(100 % count, 0) << o.section << ": steps of unequal level";
                shown = strip.size();
            }
            // Missing positions read as 0. The placed layer must lie wholly within its background.
            const QRect onBack(QPoint(skin.number(o.section, "pos_x"), skin.number(o.section, "pos_y")), shown);
            EXPECT_TRUE(back.rect().contains(onBack)) << o.section << " sticks out of " << o.backSection;
            // The glass follows every meter and animation at one offset, so
            // each of them must sit exactly under it.
            if (!skin.value("Glass", "Image").empty() && std::string(o.section) != "Volume_Peak_Meter") {
                const QRect glass(QPoint(skin.number("Glass", "pos_x"), skin.number("Glass", "pos_y")),
                                  image(skin.path("Glass", "Image")).size());
                EXPECT_EQ(onBack, glass) << o.section << " is not under the glass";
            }
            ++checked;
        }
        // The peak meter's alpha is taken as 80 when absent, and it must lie in 1..100.
        const int peakAlpha = skin.number("Volume_Peak_Meter", "Alpha", 80);
        EXPECT_GT(peakAlpha, 0);
        EXPECT_LE(peakAlpha, 100) << "a brighter peak meter would end the volume display when it fades";
    }
    // Requiring ten checked layers across all skins keeps the test from passing by skipping every
    // one.
    EXPECT_GE(checked, 10);
}

TEST_F(SkinArt, TextsFitInsideTheirPictureAndClearOfTheMeter)
{
    struct TextSection {
        const char* text;
        const char* back;
        const char* meter;
        const char* widest;
    };
    constexpr TextSection sections[] = {
        {"Volume_Text", "Volume_Back", "Volume_Meter", " 100"},
        {"Brightness_Text", "Brightness_Back", "Brightness_Meter", " 100%"},
    };
    const std::vector<std::string> styles = {"Regular", "Bold", "Italic", "BoldItalic", "Underline", "Strikeout"};
    for (const Ini& skin : agentSkins()) {
        SCOPED_TRACE(skin.file().string());
        for (const TextSection& t : sections) {
            ASSERT_TRUE(skin.hasSection(t.text));
            const QString family = QString::fromStdString(skin.value(t.text, "Font"));
            ASSERT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
            const std::string style = skin.value(t.text, "Style");
            ASSERT_NE(std::find(styles.begin(), styles.end(), style), styles.end()) << style;
            int r = -1, g = -1, b = -1;
            // TextColor must hold exactly three integers, since sscanf returns how many fields it
            // read, and each must be within 0..255.
            ASSERT_EQ(std::sscanf(skin.value(t.text, "TextColor").c_str(), "%d,%d,%d", &r, &g, &b), 3);
            for (int part : {r, g, b}) {
                EXPECT_GE(part, 0);
                EXPECT_LE(part, 255);
            }
            EXPECT_GE(skin.number(t.text, "Alpha"), 200) << "text should be solid enough to read";

            QFont font(family);
            // The size is in pixels and defaults to 10. Only bold and italic are set on the font,
            // so underline and strikeout are measured as regular.
            font.setPixelSize(skin.number(t.text, "Size", 10));
            font.setBold(style == "Bold" || style == "BoldItalic");
            font.setItalic(style == "Italic" || style == "BoldItalic");
            const QFontMetrics metrics(font);
            // The measured text is TextFormat, a space, then the widest sample for that text.
            const QString widest = QString::fromStdString(skin.value(t.text, "TextFormat")) + QLatin1Char(' ') +
                                   QString::fromLatin1(t.widest);
            const QRect box(QPoint(skin.number(t.text, "pos_x"), skin.number(t.text, "pos_y")),
                            QSize(metrics.horizontalAdvance(widest), metrics.height()));
            const QImage back = image(skin.path(t.back, "Image"));
            // The text box must stay 8 pixels clear of the left and right edges and 4 pixels clear
            // of the top and bottom.
            EXPECT_TRUE(back.rect().adjusted(8, 4, -8, -4).contains(box))
                << t.text << " box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();

            const QImage meter = image(skin.path(t.meter, "Image"));
            const int count = skin.number(t.meter, "Frames");
            // A frames meter shows one frame; a meter-mode strip is shown whole, as at full level.
            const QSize shown = skin.value(t.meter, "Animation") == "frames"
                ? QSize(meter.width(), meter.height() / count) : meter.size();
            const QRect meterRect(QPoint(skin.number(t.meter, "pos_x"), skin.number(t.meter, "pos_y")), shown);
            EXPECT_FALSE(box.intersects(meterRect)) << t.text << " overlaps " << t.meter;
        }
    }
}

TEST_F(SkinArt, SliderPiecesFitTogether)
{
    // Each agent skin must carry all five slider pictures. The background needs an alpha channel,
    // and the active and normal pictures must match in size, as must the thumb and its pressed
    // picture.
    for (const Ini& skin : agentSkins()) {
        SCOPED_TRACE(skin.file().string());
        const QImage back = image(skin.path("Volumebar_back", "Image"));
        const QImage active = image(skin.path("Volumebar_track", "ImageActive"));
        const QImage normal = image(skin.path("Volumebar_track", "ImageNormal"));
        const QImage thumb = image(skin.path("Volumebar_tick", "ImageNormal"));
        const QImage pressed = image(skin.path("Volumebar_tick", "ImageActive"));
        ASSERT_FALSE(back.isNull() || active.isNull() || normal.isNull() || thumb.isNull() || pressed.isNull());
        EXPECT_TRUE(back.hasAlphaChannel());
        EXPECT_EQ(active.size(), normal.size());
        EXPECT_EQ(thumb.size(), pressed.size());
        const QRect track(QPoint(skin.number("Volumebar_track", "pos_x"), skin.number("Volumebar_track", "pos_y")),
                          active.size());
        EXPECT_TRUE(back.rect().contains(track));
        const std::string vertical = skin.value("Volumebar_back", "Vertical");
        ASSERT_TRUE(vertical == "true" || vertical == "false") << vertical;
        // Missing tick margins are taken as 20 pixels.
        const int left = skin.number("Volumebar_tick", "pos_x", 20);
        const int top = skin.number("Volumebar_tick", "pos_y", 20);
        const int right = skin.number("Volumebar_tick", "max_x", 20);
        const int bottom = skin.number("Volumebar_tick", "max_y", 20);
        // The thumb's whole travel, across its fixed edge, stays on the track.
        if (vertical == "true") {
            // Vertically, the thumb beside its fixed left margin must fit the track's width. The
            // travel, which is the height minus both margins and the thumb, must exceed 100
            // pixels.
            EXPECT_LE(left + thumb.width(), active.width());
            EXPECT_GT(active.height() - top - bottom - thumb.height(), 100);
        } else {
            // Horizontally the same rule holds with the axes swapped: the thumb fits the track's
            // height and the travel runs along the width.
            EXPECT_LE(top + thumb.height(), active.height());
            EXPECT_GT(active.width() - left - right - thumb.width(), 100);
        }
    }
}

TEST_F(SkinArt, MeterSkinsAreCompleteAndTheirLayersLieOnTheBack)
{
    // Meter skins must number at least two. Their channel keys are listed in lowercase, which the
    // case-insensitive lookup accepts anyway.
    const auto skins = meterSkins();
    ASSERT_GE(skins.size(), 2u);
    for (const Ini& skin : skins) {
        SCOPED_TRACE(skin.file().string());
        const QImage back = image(skin.path("Channels_Back", "Image"));
        ASSERT_FALSE(back.isNull());
        EXPECT_TRUE(skin.hasKey("Channels_Back", "Flip"));
        for (const char* channel : {"Left_Channel", "Right_Channel"}) {
            for (const char* key : {"animation", "frames", "Flip", "Image", "pos_x", "pos_y"})
                EXPECT_TRUE(skin.hasKey(channel, key)) << channel << " " << key;
            const QImage strip = image(skin.path(channel, "Image"));
            ASSERT_FALSE(strip.isNull()) << channel;
            const int count = skin.number(channel, "frames");
            QSize layer = strip.size();
            // A frames channel is one frame tall on screen; a meter channel is its whole strip.
            if (skin.value(channel, "animation") == "frames") {
                ASSERT_GE(count, 2);
                EXPECT_EQ(strip.height() % count, 0) << channel;
                layer.setHeight(strip.height() / count);
            } else {
                ASSERT_EQ(skin.value(channel, "animation"), "meter");
                ASSERT_GE(count, 1);
                // Meter-mode strips follow the same whole-step rule as the agent meters.
                EXPECT_EQ(frameSize(strip, false, count) * count, strip.width()) << channel;
            }
            EXPECT_TRUE(back.rect().contains(QRect(QPoint(skin.number(channel, "pos_x"), skin.number(channel, "pos_y")), layer)))
                << channel;
        }
        const QImage glass = image(skin.path("Channels_Glass", "Image"));
        ASSERT_FALSE(glass.isNull());
        // The glass only has to fit on the back here; its placement against the channels is not
        // checked.
        EXPECT_TRUE(back.rect().contains(
            QRect(QPoint(skin.number("Channels_Glass", "pos_x"), skin.number("Channels_Glass", "pos_y")), glass.size())));
    }
}

TEST_F(SkinArt, EverySkinDescribesItselfWithAPreview)
{
    std::vector<Ini> all = agentSkins();
    for (Ini& m : meterSkins())
        all.push_back(std::move(m));
    for (const Ini& skin : all) {
        SCOPED_TRACE(skin.file().string());
        for (const char* key : {"Name", "Author", "Comment", "Website", "Email"})
            EXPECT_FALSE(skin.value("About", key).empty()) << key;
        const QImage preview = image(skin.path("About", "Preview"));
        ASSERT_FALSE(preview.isNull());
        EXPECT_GE(preview.width(), 160);
        EXPECT_GE(preview.height(), 120);
        // Every file of the skin's subfolder lies beside its description.
        EXPECT_TRUE(fs::is_directory(skin.file().parent_path() / skin.file().stem()));
    }
}

TEST_F(SkinArt, SettingsResourcesAreAllThere)
{
    const char* headers[] = {"Home.png", "Customization.png", "Brightness.png", "Monitor.png",
                             "Hardware.png", "CD_DVD.png", "Sounds.png", "About.png"};
    QSize size;
    for (const char* name : headers) {
        const QImage header = image(root() / "Resources" / name);
        ASSERT_FALSE(header.isNull()) << name;
        // The first header sets the size that every other header must match.
        if (size.isEmpty())
            size = header.size();
        EXPECT_EQ(header.size(), size) << name << " differs from the other headers";
    }
    EXPECT_GE(size.width(), 300);
    const QImage footer = image(root() / "Resources" / "Donate.png");
    ASSERT_FALSE(footer.isNull());
    // The footer must be narrower than the headers.
    EXPECT_LT(footer.width(), size.width());
    // The agent's own icon: square, large enough for any tray, clear corners.
    const QImage appIcon = image(root() / "Resources" / "Brevilune.png");
    ASSERT_FALSE(appIcon.isNull());
    EXPECT_EQ(appIcon.width(), appIcon.height());
    EXPECT_GE(appIcon.width(), 64);
    // The corner pixel must be fully transparent and the centre fully opaque.
    EXPECT_EQ(qAlpha(appIcon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(appIcon.pixel(appIcon.width() / 2, appIcon.height() / 2)), 255);
}

// Every file under root, by path relative to it.
std::map<std::string, QByteArray> tree(const fs::path& root)
{
    std::map<std::string, QByteArray> files;
    // Keys are relative paths with forward slashes, so trees from two roots compare name by name.
    // The map keeps them sorted.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).generic_string()] = bytes(e.path());
    return files;
}

TEST_F(SkinArt, GenerationIsDeterministicAndReplacesOldFiles)
{
    QTemporaryDir second;
    ASSERT_TRUE(second.isValid());
    const fs::path other(second.path().toStdString());
    // Left over from an earlier build; the generator owns these folders.
    fs::create_directories(other / "Skins" / "Retired");
    std::ofstream(other / "Skins" / "Retired.ini") << "[Volume_Back]\nImage=Retired/back.png\n";
    std::ofstream(other / "Skins" / "Retired" / "back.png") << "old";
    ASSERT_TRUE(runGenerator(other));

    const auto first = tree(root());
    const auto again = tree(other);
    // The lower bound guards against two near-empty trees comparing equal.
    ASSERT_GT(first.size(), 60u);
    std::vector<std::string> firstNames, againNames;
    for (const auto& f : first)
        firstNames.push_back(f.first);
    for (const auto& f : again)
        againNames.push_back(f.first);
    // Equal name lists mean the stale Retired.ini and its folder were removed and nothing extra
    // appeared.
    ASSERT_EQ(firstNames, againNames);
    for (const auto& [name, content] : first)
        EXPECT_TRUE(content == again.at(name)) << name << " differs between runs";
}

// Every picture of the shipped skins (but the previews the chooser shows as
// they are, and the slider's bitmaps, which have no twins) has its @2x twin:
// exactly twice its size, the same drawing (brought down to 1x it is the
// picture within a few levels on average), and drawn at that size rather
// than enlarged (it is neither the picture with every pixel doubled nor its
// smooth enlargement).
TEST_F(SkinArt, EverySkinPictureHasATwinDrawnAtTwiceTheSize)
{
    int pictures = 0;
    for (const char* folder : {"Skins", "Meter Skins"}) {
        for (const auto& e : fs::recursive_directory_iterator(root() / folder)) {
            const std::string name = e.path().filename().string();
            // Skips files that are not PNG, the previews and the @2x twins themselves.
            if (!e.is_regular_file() || e.path().extension() != ".png" || name == "preview.png" ||
                name.find("@2x") != std::string::npos)
                continue;
            SCOPED_TRACE(e.path().string());
            ++pictures;
            const fs::path twinPath = e.path().parent_path() / (e.path().stem().string() + "@2x.png");
            ASSERT_TRUE(fs::is_regular_file(twinPath));
            // Converting both pictures to one format makes their pixel values directly comparable.
            const QImage one = image(e.path()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage twin = image(twinPath).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_EQ(twin.size(), one.size() * 2);
            const QImage down = twin.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QImage doubled = one.scaled(twin.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            const QImage enlarged = one.scaled(twin.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Returns the mean absolute difference per channel per pixel on the 0..255 scale. Both
            // images must be the same size.
            auto distance = [](const QImage& a, const QImage& b) {
                double sum = 0;
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x) {
                        const QRgb p = a.pixel(x, y);
                        const QRgb q = b.pixel(x, y);
                        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                               std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
                    }
                return sum / (4.0 * a.width() * a.height());
            };
            // Brought down to 1x, the twin must be within 4 levels on average of the picture.
            EXPECT_LT(distance(down, one), 4.0);
            // The twin must differ at all from both the pixel-doubled and the smoothly enlarged
            // picture.
            EXPECT_GT(distance(twin, doubled), 0.0);
            EXPECT_GT(distance(twin, enlarged), 0.0);
        }
    }
    // More than 30 pictures must have been checked, so a nearly empty tree cannot pass.
    EXPECT_GT(pictures, 30);
}

TEST_F(SkinArt, TheShippedMeterSkinsTogetherShowEveryKindOfLayer)
{
    // Frames and Meter mode, each with a mirrored channel, and a glass.
    bool frames = false, meter = false, mirroredFrames = false, mirroredMeter = false, glass = false;
    for (const Ini& skin : meterSkins()) {
        for (const char* channel : {"Left_Channel", "Right_Channel"}) {
            // Only the exact value "FlipHorizontal" counts as a mirrored channel.
            const bool mirrored = skin.value(channel, "Flip") == "FlipHorizontal";
            if (skin.value(channel, "animation") == "frames") {
                frames = true;
                mirroredFrames = mirroredFrames || mirrored;
            } else if (skin.value(channel, "animation") == "meter") {
                meter = true;
                mirroredMeter = mirroredMeter || mirrored;
            }
        }
        // A glass counts when any meter skin has a Channels_Glass Image key.
        glass = glass || skin.hasKey("Channels_Glass", "Image");
    }
    EXPECT_TRUE(frames);
    EXPECT_TRUE(meter);
    EXPECT_TRUE(mirroredFrames);
    EXPECT_TRUE(mirroredMeter);
    EXPECT_TRUE(glass);
}

} // namespace
