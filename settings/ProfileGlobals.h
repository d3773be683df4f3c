// The scan profiles: the parsed profiles file and the values of the profile
// loaded last (at start or by a choice of profile).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

// The profiles file's document, null until the start-up load.
extern nlohmann::json j_profiles;
// The profiles file could not be read or served, nor be kept aside: this
// run keeps the profiles in memory only and never writes the file.
extern bool b_profilesleftalone;
// The current profile's key, "profile1" to "profile8".
extern std::string g_profile;

// Choice indices of the Profile page.
extern int g_color;
extern int g_dpi;
extern int g_scanning_side;
extern int g_skillblankpage;
extern int g_outputformat;
extern int g_colorautobrightness;
extern int g_binarizationmode;
extern int g_backgroundsmoothing;
extern int g_foregroundboldness;
extern int g_colordropout;
extern int g_colorbalancemode;
// Slider values of the Profile page.
extern int g_slbackgroundsmoothing;
extern int g_slforegroundboldness;
extern int g_slcolordropout;
extern int g_slbalagress;
extern int g_slbalred;
extern int g_slbalblue;
extern int g_slbalgreen;
extern int g_slbinarizationcontrast;
