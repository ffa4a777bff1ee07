#pragma once

#define IDC_NETWORK_ERROR_ICON 758
// The dialog ends with the id of the button that was clicked.
#define IDC_NETWORK_ERROR_TURN_OFF 774
#define IDC_NETWORK_ERROR_RETRY 783
