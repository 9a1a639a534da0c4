// Gamma ramps on a wlroots compositor (sway, Hyprland, river, labwc):
// zwlr_gamma_control_manager_v1 gives one control per output, which takes
// the output's three tables from a file. A control keeps its tables in
// force only while it lives, so the device keeps its connection and its
// controls open: the ramp stays while the program runs, and the
// compositor brings the output's own back when it ends (unlike RandR,
// where a ramp outlives its program). One client at a time may hold an
// output; a second one (a night-light program) is refused with "failed".
//
// Each call is a round trip to the compositor on the calling thread, as a
// RandR call is to the X server.

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gamma/display_gamma.h"
#include "platform/gamma/gamma_resample.h"
#include "wlr-gamma-control-unstable-v1-client-protocol.h"

namespace brev {

namespace {

struct DisplayClose {
    void operator()(wl_display* d) const noexcept { wl_display_disconnect(d); }
};
struct RegistryDestroy {
    void operator()(wl_registry* r) const noexcept { wl_registry_destroy(r); }
};
struct ManagerDestroy {
    void operator()(zwlr_gamma_control_manager_v1* m) const noexcept { zwlr_gamma_control_manager_v1_destroy(m); }
};
struct ControlDestroy {
    void operator()(zwlr_gamma_control_v1* c) const noexcept { zwlr_gamma_control_v1_destroy(c); }
};
struct OutputRelease {
    void operator()(wl_output* o) const noexcept {
        if (wl_output_get_version(o) >= WL_OUTPUT_RELEASE_SINCE_VERSION) wl_output_release(o);
        else wl_output_destroy(o);
    }
};

struct Output {
    std::unique_ptr<wl_output, OutputRelease> output;
    std::unique_ptr<zwlr_gamma_control_v1, ControlDestroy> control;
    std::uint32_t size = 0;  // entries per table; 0 until told
    bool failed = false;
    int number = 0;  // in the order the compositor listed them, from 1
};

struct Globals {
    std::unique_ptr<zwlr_gamma_control_manager_v1, ManagerDestroy> manager;
    std::vector<std::unique_ptr<Output>> outputs;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto* g = static_cast<Globals*>(data);
    if (std::strcmp(interface, zwlr_gamma_control_manager_v1_interface.name) == 0) {
        g->manager.reset(static_cast<zwlr_gamma_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_gamma_control_manager_v1_interface, 1)));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto out = std::make_unique<Output>();
        const std::uint32_t v = version < 3 ? version : 3;
        out->output.reset(static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, v)));
        out->number = static_cast<int>(g->outputs.size()) + 1;
        g->outputs.push_back(std::move(out));
    }
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void OnGammaSize(void* data, zwlr_gamma_control_v1*, std::uint32_t size) { static_cast<Output*>(data)->size = size; }
void OnFailed(void* data, zwlr_gamma_control_v1*) { static_cast<Output*>(data)->failed = true; }
const zwlr_gamma_control_v1_listener kControlListener = {OnGammaSize, OnFailed};

bool Usable(const Output& o) { return !o.failed && o.size > 0; }

// The three tables for `ramp` at `size` entries each, in a file of their
// own, read by the compositor from its start.
int TablesFile(const GammaRamp& ramp, std::uint32_t size) {
    std::vector<WORD> tables;
    tables.reserve(std::size_t{size} * 3);
    for (const auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
        const std::vector<WORD> t = ResampleGammaTable(*channel, size);
        tables.insert(tables.end(), t.begin(), t.end());
    }
    const int fd = ::memfd_create("brevilune-gamma", MFD_CLOEXEC);
    if (fd < 0) return -1;
    const std::size_t bytes = tables.size() * sizeof(WORD);
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::write(fd, reinterpret_cast<const char*>(tables.data()) + done, bytes - done);
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

class WlrGammaDevice final : public IGammaDevice {
public:
    WlrGammaDevice(std::unique_ptr<wl_display, DisplayClose> display, std::unique_ptr<wl_registry, RegistryDestroy> registry,
                   std::unique_ptr<Globals> globals)
        : m_globals(std::move(globals)), m_registry(std::move(registry)), m_display(std::move(display)) {}

    ~WlrGammaDevice() override {
        // The controls and the manager go before the connection.
        m_globals.reset();
        m_registry.reset();
        if (m_display) wl_display_flush(m_display.get());
    }

    // The protocol has no way to read a table back.
    BOOL GetRamp(GammaRamp&) override { return FALSE; }

    BOOL SetRamp(const GammaRamp& ramp) override {
        bool any = false;
        for (const auto& o : m_globals->outputs) {
            if (!Usable(*o)) continue;
            const int fd = TablesFile(ramp, o->size);
            if (fd < 0) continue;
            zwlr_gamma_control_v1_set_gamma(o->control.get(), fd);
            ::close(fd);
            any = true;
        }
        // A refusal comes back as "failed" on that output's control.
        if (!any || wl_display_roundtrip(m_display.get()) < 0) return FALSE;
        bool all = true;
        for (const auto& o : m_globals->outputs) {
            if (o->control && !Usable(*o)) all = false;
        }
        return all ? TRUE : FALSE;
    }

private:
    std::unique_ptr<Globals> m_globals;
    std::unique_ptr<wl_registry, RegistryDestroy> m_registry;
    std::unique_ptr<wl_display, DisplayClose> m_display;
};

class WlrGammaService final : public IGammaService {
public:
    explicit WlrGammaService(std::string display) : m_display(std::move(display)) {}

    std::unique_ptr<IGammaDevice> Open() override {
        std::unique_ptr<wl_display, DisplayClose> display(wl_display_connect(m_display.empty() ? nullptr : m_display.c_str()));
        if (!display) return nullptr;
        auto globals = std::make_unique<Globals>();
        std::unique_ptr<wl_registry, RegistryDestroy> registry(wl_display_get_registry(display.get()));
        wl_registry_add_listener(registry.get(), &kRegistryListener, globals.get());
        if (wl_display_roundtrip(display.get()) < 0 || !globals->manager) return nullptr;
        for (const auto& o : globals->outputs) {
            o->control.reset(zwlr_gamma_control_manager_v1_get_gamma_control(globals->manager.get(), o->output.get()));
            zwlr_gamma_control_v1_add_listener(o->control.get(), &kControlListener, o.get());
        }
        if (wl_display_roundtrip(display.get()) < 0) return nullptr;
        bool any = false;
        for (const auto& o : globals->outputs) {
            if (Usable(*o)) any = true;
            else SayRefused(*o);
        }
        if (!any) return nullptr;
        return std::make_unique<WlrGammaDevice>(std::move(display), std::move(registry), std::move(globals));
    }

private:
    // Once per output and program: a refused output stays refused for the
    // next Open as well (another program holds it, or it has no tables).
    void SayRefused(const Output& o) {
        if (m_said.size() < static_cast<std::size_t>(o.number)) m_said.resize(static_cast<std::size_t>(o.number), false);
        if (m_said[static_cast<std::size_t>(o.number - 1)]) return;
        m_said[static_cast<std::size_t>(o.number - 1)] = true;
        std::fprintf(stderr,
                     "Brev: the compositor gives no gamma ramp for output %d: %s\n", o.number,
                     o.failed ? "it refused the gamma control (another program holds it, or the output has no gamma tables)"
                              : "it named no gamma size");
    }

    std::string m_display;
    std::vector<bool> m_said;
};

}  // namespace

std::unique_ptr<IGammaService> CreateWlrGamma(const std::string& display) {
    return std::make_unique<WlrGammaService>(display);
}

}  // namespace brev
