// Tray icon files from skins, read the way the tray reads them.

#include <QByteArray>
#include <QBuffer>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "tests/fuzz/agent_fuzz_rig.h"

// Writes each input's bytes over one icon.ico in a temporary folder kept for the whole process,
// closing the stream at the block's end so the bytes are on disk before QIcon opens the path.
// Every size the icon lists is then drawn, and a non-null pixmap with a zero or negative side
// aborts; a 22×22 pixmap is requested last.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brev::fuzz::EnsureApplication();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.ico"));
    {
        std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const QIcon icon(path);
    for (const QSize s : icon.availableSizes()) {
        const QPixmap p = icon.pixmap(s);
        if (!p.isNull() && (p.width() <= 0 || p.height() <= 0)) std::abort();
    }
    (void)icon.pixmap(22, 22);
    return 0;
}
