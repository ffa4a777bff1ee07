#pragma once

// Watches this thread for modal dialogs, and runs the script that ExpectDialog gave for each.
void BeginModalWatch();
void EndModalWatch();
