// The values of a scan profile, one row each, in the order every operation
// reads and writes them:
//
//   X(key, member, global, kind, control)
//
//   key      its key in the profiles file
//   member   its member of ProfileRecord (settings/ProfileFile.h)
//   global   its profile global (settings/ProfileGlobals.h)
//   kind     Choice (an item index, -1 for no selection) or Slider
//   control  its control on the Profile page, a wxChoice or a wxSlider
//
// Only the frame's code uses the control column, so the window-free code
// that expands the list needs no window headers.
#pragma once

enum class ProfileValue { Choice, Slider };

#define VELDO_PROFILE_FIELDS(X)                                                                         \
    X("Color",                 color,                 g_color,                  Choice, pdColor)        \
    X("DPI",                   dpi,                   g_dpi,                    Choice, pdDPI)          \
    X("ScanningSide",          scanningSide,          g_scanning_side,          Choice, pdSide)         \
    X("SkillBlankPage",        skillBlankPage,        g_skillblankpage,         Choice, pdBlankPage)    \
    X("OutputFormat",          outputFormat,          g_outputformat,           Choice, pdOutputFormat) \
    X("ColorAutoBrightness",   colorAutoBrightness,   g_colorautobrightness,    Choice, pdAutoBright)   \
    X("BinarizationMode",      binarizationMode,      g_binarizationmode,       Choice, pdBinMode)      \
    X("BackgroundSmoothing",   backgroundSmoothing,   g_backgroundsmoothing,    Choice, pdBS)           \
    X("SLBackgroundSmoothing", slBackgroundSmoothing, g_slbackgroundsmoothing,  Slider, slBSAgg)        \
    X("ForegroundBoldness",    foregroundBoldness,    g_foregroundboldness,     Choice, pdFB)           \
    X("SLForegroundBoldness",  slForegroundBoldness,  g_slforegroundboldness,   Slider, slFBAgg)        \
    X("ColorDropOut",          colorDropOut,          g_colordropout,           Choice, pdCDO)          \
    X("SLColorDropOut",        slColorDropOut,        g_slcolordropout,         Slider, slCDOAgg)       \
    X("ColorBalanceMode",      colorBalanceMode,      g_colorbalancemode,       Choice, pdBalMode)      \
    X("SLBalAgress",           slBalAgress,           g_slbalagress,            Slider, slBalAgg)       \
    X("SLBalRed",              slBalRed,              g_slbalred,               Slider, slBalRed)       \
    X("SLBalBlue",             slBalBlue,             g_slbalblue,              Slider, slBalBlue)      \
    X("SLBalGreen",            slBalGreen,            g_slbalgreen,             Slider, slBalGreen)     \
    X("BinarizationContrast",  binarizationContrast,  g_slbinarizationcontrast, Slider, slContrast)
