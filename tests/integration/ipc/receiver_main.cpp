// brev_test_receiver --title T [--class C] --log FILE
// A window titled T that appends one line per posted message to FILE:
// "<message hex> <wParam as signed> <lParam> <monotonic ns>". Prints "ready"
// on standard output once it listens.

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
    CRecorderDlg(brev::ITimerService& timers, std::string title, std::FILE* log)
        : CDialog(timers), m_title(std::move(title)), m_log(log) {}

    brev::BOOL OnInitDialog() override {
        SetWindowText(m_title);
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
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string title = "Brev3.0";
    std::string cls;
    std::string logPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--title") == 0) title = argv[i + 1];
        else if (std::strcmp(argv[i], "--log") == 0) logPath = argv[i + 1];
    }
    std::FILE* log = logPath.empty() ? stdout : std::fopen(logPath.c_str(), "a");
    if (!log) return 2;
    brev::QtTimerService timers;
    CRecorderDlg dlg(timers, title, log);
    brev::CWinApp winApp;
    winApp.SetMainWnd(&dlg);
    dlg.DoModal();
    return 0;
}
