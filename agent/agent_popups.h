#pragma once
// The agent's popups: one object of each kind for the whole run; their
// windows come and go with the skin's pictures.

#include "agent/osd/brightness/bright_monitor.h"
#include "agent/osd/devices/battery_monitor.h"
#include "agent/osd/devices/dvd_monitor.h"
#include "agent/osd/devices/usb_monitor.h"
#include "agent/osd/volume/mute_dlg.h"
#include "agent/osd/volume/sound_meter.h"
#include "agent/osd/volume/sound_monitor.h"
#include "agent/osd/volume/volume_peak.h"

namespace brev {

struct AgentPopups {
    AgentPopups(const SkinContext& context, IOsdHost& osd, IVolumeState& state, IDeviceState& devices,
                IBrightnessState& brightness)
        : soundMonitor(context, osd, state),
          soundMeter(context, osd, state),
          volumePeak(context, osd, state),
          muteDlg(context, osd, state),
          usbMonitor(context, osd, devices),
          dvdMonitor(context, osd, devices),
          brightMonitor(context, osd, brightness),
          batteryMonitor(context, osd, devices) {}

    CSoundMonitor soundMonitor;
    CSoundMeter soundMeter;
    CVolumePeak volumePeak;
    CMuteDlg muteDlg;
    CUsbMonitor usbMonitor;
    CDVDMonitor dvdMonitor;
    // The brightness meter belongs to the brightness background.
    CBrightMonitor brightMonitor;
    CBatteryMonitor batteryMonitor;
};

}  // namespace brev
