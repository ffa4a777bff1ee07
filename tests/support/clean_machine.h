#pragma once

// Deletes what earlier tests stored in the registry, so that no test depends on the order.
void WipeStoredSettings();

// Whether every heap of the process is whole. Wine's heap checking makes this see overruns.
bool HeapsAreIntact();
