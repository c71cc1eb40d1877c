#pragma once

#include "Export/RemoteControl/FreeConfigStructure.h"

// The free-configuration structures under the names the project model's
// remote-control lists use. Both read the same list records, so they are
// the same classes.
using FCIndexMember = QZTExport::FCIndexMember;
using FCMeterMember = QZTExport::FCMeterMember;
using FCParamCategory = QZTExport::FCParamCategory;
using FCParamWidgets = QZTExport::FCParamWidgets;
using FCSnapshots = QZTExport::FCSnapshots;
using FCPresets = QZTExport::FCPresets;
using FreeConfigStructure = QZTExport::FreeConfigStructure;
