// brev_test_receiver --title T [--class C] --log FILE [--single 1]
// A window titled T that appends one line per posted message to FILE:
// "<message hex> <wParam as signed> <lParam> <monotonic ns>". Prints "ready"
// on standard output once it listens. With --single, as the programs that
// run once per user: a window that lost its title to another prints "lost"
// and ends with 3.

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/timer/qt_timer_service.h"
#include "platform/window/dialog.h"
#include "platform/window/win_app.h"

namespace {

class CRecorderDlg final : public brev::CDialog {
public:
    CRecorderDlg(brev::ITimerService& timers, std::string title, std::FILE* log, bool single)
        : CDialog(timers), m_title(std::move(title)), m_log(log), m_single(single) {}

    brev::BOOL OnInitDialog() override {
        SetWindowText(m_title);
        if (m_single && !IsReachableByTitle()) {
            std::printf("lost\n");
            std::fflush(stdout);
            EndDialog(3);
            return brev::TRUE;
        }
        std::printf("ready\n");
        std::fflush(stdout);
        return brev::TRUE;
    }

    brev::BOOL PreTranslateMessage(brev::MSG* msg) override {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        const long long ns = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
        std::fprintf(m_log, "%X %lld %lld %lld\n", msg->message, static_cast<long long>(static_cast<std::intptr_t>(msg->wParam)),
                     static_cast<long long>(msg->lParam), ns);
        std::fflush(m_log);
        return brev::FALSE;
    }

private:
    std::string m_title;
    std::FILE* m_log;
    bool m_single;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string title = "Brev3.0";
    std::string cls;
    std::string logPath;
    bool single = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--title") == 0) title = argv[i + 1];
        else if (std::strcmp(argv[i], "--log") == 0) logPath = argv[i + 1];
        else if (std::strcmp(argv[i], "--single") == 0) single = std::strcmp(argv[i + 1], "1") == 0;
    }
    std::FILE* log = logPath.empty() ? stdout : std::fopen(logPath.c_str(), "a");
    if (!log) return 2;
    brev::QtTimerService timers;
    CRecorderDlg dlg(timers, title, log, single);
    brev::CWinApp winApp;
    winApp.SetMainWnd(&dlg);
    return dlg.DoModal() == 3 ? 3 : 0;
}
