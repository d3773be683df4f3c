// The main window's notebook pages, in the order the notebook holds them.
#pragma once

enum Page { kScanPage = 0, kConnectionPage = 1, kProfilePage = 2, kOutputPage = 3, kLogPage = 4 };
