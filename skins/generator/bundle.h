#pragma once
// The generator's output held in memory: every file by its path under the
// installation folder, plus the pictures the contact sheet lays out.

#include "skins/generator/formats.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brev::skingen {

struct SheetTile {
    QString label;
    QImage image;
};

struct SheetGroup {
    QString title;
    std::vector<SheetTile> tiles;
};

class Bundle {
public:
    void add(const std::string& path, QByteArray bytes) { m_files[path] = std::move(bytes); }
    const std::map<std::string, QByteArray>& files() const { return m_files; }

    SheetGroup& group(const QString& title);
    const std::vector<SheetGroup>& groups() const { return m_groups; }

private:
    std::map<std::string, QByteArray> m_files;
    std::vector<SheetGroup> m_groups;
};

// A skin's subfolder: files land in <top>/<name>/ and the returned value is the
// path as the skin description names it, relative to <top>.
class SkinFolder {
public:
    SkinFolder(Bundle& bundle, std::string top, std::string name)
        : m_bundle(bundle), m_top(std::move(top)), m_name(std::move(name)) {}

    std::string png(const std::string& file, const QImage& image);
    std::string bmp(const std::string& file, const QImage& image);
    std::string ico(const std::string& file, const std::vector<QImage>& pictures);
    std::string wav(const std::string& file, const std::vector<std::int16_t>& samples);
    // The value of a key that names the folder itself (ends with the separator).
    std::string folderValue(const std::string& sub) const { return m_name + "/" + sub + "/"; }
    // Writes the description file beside the subfolder: <top>/<name>.ini.
    void description(const IniDoc& doc);

private:
    std::string put(const std::string& file, QByteArray bytes);

    Bundle& m_bundle;
    std::string m_top;
    std::string m_name;
};

} // namespace brev::skingen
