#pragma once

// The step a key asks of a value widget: +1 for '+', Up and PageUp, -1 for
// '-', Down and PageDown, 0 for any other key (Qt::Key codes).
int keyStep(int key);
