#pragma once
// Texts, file names and addresses of the settings program.

#include <array>

namespace brev::settings_ui {

inline constexpr char kNotNtText[] = "This version of Brevilune is only for Windows XP/Vista and above.\n\nNow Exiting.";

// Header images by page, and the footer, relative to the program folder.
inline constexpr std::array<const char*, 8> kHeaderImages = {
    "Resources/Home.png",     "Resources/Customization.png", "Resources/Brightness.png", "Resources/Monitor.png",
    "Resources/Hardware.png", "Resources/CD_DVD.png",        "Resources/Sounds.png",     "Resources/About.png",
};
inline constexpr char kFooterImage[] = "Resources/Donate.png";
inline constexpr char kAppIconImage[] = "Resources/Brevilune.png";
inline constexpr int kHeaderX = 15;
inline constexpr int kHeaderY = 0;
inline constexpr int kFooterX = 28;
inline constexpr int kFooterY = 450;

// The agent, as the Home page's start-at-log-in entry names it.
inline constexpr char kAgentProgram[] = "/Brev";

// Addresses of the links: settings of the build.
#ifndef BREV_HOMEPAGE_URL
#define BREV_HOMEPAGE_URL "https://brevilune.example.org/"
#endif
#ifndef BREV_AUTHOR_EMAIL
#define BREV_AUTHOR_EMAIL "mailto:author@brevilune.example.org"
#endif
#ifndef BREV_DONATE_URL
#define BREV_DONATE_URL "https://brevilune.example.org/donate"
#endif
#ifndef BREV_BUILD_NAME
#define BREV_BUILD_NAME "for Linux"
#endif
inline constexpr char kHomepageAddress[] = BREV_HOMEPAGE_URL;
inline constexpr char kEmailAddress[] = BREV_AUTHOR_EMAIL;
inline constexpr char kDonateAddress[] = BREV_DONATE_URL;

// Home page lists.
inline constexpr std::array<const char*, 3> kWindowLevels = {
    "On-Top [Stays On-Top of All other Window]",
    "Normal [Windows Normal Z-Ordering]",
    "Below [Stays On-Below of all other Window]",
};
inline constexpr std::array<const char*, 3> kFadeSpeeds = {"Slow", "Medium", "Fast"};

// About page.
// The title's head and tail; the suite's version goes between them.
inline constexpr char kAboutTitleHead[] = "Brevilune v";
inline constexpr char kAboutTitleTail[] = " Alpha Build " BREV_BUILD_NAME;
inline constexpr char kAboutSubtitle[] = "Skinned popups for volume, brightness and devices.";
inline constexpr char kAboutDeveloper[] = "Developed by the Brevilune project:";
inline constexpr char kAboutDeveloperLink[] = "Homepage";
inline constexpr std::array<const char*, 4> kAboutCredits = {
    "The Qt Project, for the toolkit every window here is drawn with.",
    "PulseAudio and PipeWire, the sound servers behind the volume.",
    "The X.Org Foundation, for the display server and its extensions.",
    "Everyone who wrote, tested and shared a skin.",
};
inline constexpr char kAboutCreditLink[] = "freedesktop.org: the standards that tie the desktop together";
inline constexpr char kAboutCreditAddress[] = "https://www.freedesktop.org/";

// Appearance page.
inline constexpr char kSkinNamePrefix[] = "Skin Name: ";
inline constexpr char kAuthorPrefix[] = "Author: ";
inline constexpr char kCommentPrefix[] = "Comment: ";
inline constexpr int kMaxSkins = 260;

}  // namespace brev::settings_ui
