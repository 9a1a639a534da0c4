/*
 * Checks that an address has a web or mail scheme and then hands it to Qt's desktop services. Both
 * the real opener and the fake run IsOpenableAddress first.
 */
#include "platform/shell/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace brev {

BOOL IsOpenableAddress(std::string_view address) {
    // The scheme is whatever comes before the first colon. No colon, or nothing after it, refuses
    // the address.
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon + 1 >= address.size()) return FALSE;
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "mailto" ? TRUE : FALSE;
}

UINT DesktopUrlOpener::ShellExecute(const std::string& address) {
    if (!IsOpenableAddress(address)) return SE_ERR_ACCESSDENIED;
    // StrictMode makes QUrl reject a malformed address instead of repairing it, which reports
    // SE_ERR_NOASSOC.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid()) return SE_ERR_NOASSOC;
    return QDesktopServices::openUrl(url) ? kOpenOk : SE_ERR_NOASSOC;
}

}  // namespace brev
