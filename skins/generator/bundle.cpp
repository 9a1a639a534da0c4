/*
 * Holds the generated output in memory: Bundle keeps each file's bytes keyed by path, where
 * re-adding a path replaces its bytes, plus contact-sheet groups in the order first asked for.
 * SkinFolder encodes pictures and sounds, stores them under <top>/<name>/ and returns the path
 * relative to <top>.
 */
#include "skins/generator/bundle.h"

#include "skins/generator/sound.h"

namespace brev::skingen {

// Finds a group by title with a linear search, appending a new one if none matches; a later append
// can invalidate references already returned.
SheetGroup& Bundle::group(const QString& title)
{
    for (auto& g : m_groups)
        if (g.title == title)
            return g;
    m_groups.push_back(SheetGroup{title, {}});
    return m_groups.back();
}

std::string SkinFolder::put(const std::string& file, QByteArray bytes)
{
    // With top "Skins", name "Glass" and file "mute.png", the bytes are stored at
    // "Skins/Glass/mute.png" and "Glass/mute.png" is returned.
    const std::string value = m_name + "/" + file;
    m_bundle.add(m_top + "/" + value, std::move(bytes));
    return value;
}

std::string SkinFolder::png(const std::string& file, const QImage& image) { return put(file, encodePng(image)); }

std::string SkinFolder::bmp(const std::string& file, const QImage& image) { return put(file, encodeBmp24(image)); }

std::string SkinFolder::ico(const std::string& file, const std::vector<QImage>& pictures)
{
    return put(file, encodeIco(pictures));
}

std::string SkinFolder::wav(const std::string& file, const std::vector<std::int16_t>& samples)
{
    return put(file, encodeWav(samples, kSampleRate));
}

void SkinFolder::description(const IniDoc& doc) { m_bundle.add(m_top + "/" + m_name + ".ini", doc.text()); }

} // namespace brev::skingen
