#include "core/base/network_utility.h"

#include "core/base/handles.h"

#include <ws2tcpip.h>

OString NetworkUtility::HostNameToIP(const OString& hostName) {
    const OString name = OString(hostName).TrimLeft("\\");
    WSADATA sockets;
    if (name.IsEmpty() || WSAStartup(MAKEWORD(2, 2), &sockets) != 0)
        return {};
    const ScopeExit stop([] { WSACleanup(); });

    ADDRINFOW wanted{};
    wanted.ai_family = AF_INET;
    ADDRINFOW* found = nullptr;
    if (GetAddrInfoW(name, nullptr, &wanted, &found) != 0)
        return {};
    const ScopeExit release([found] { FreeAddrInfoW(found); });
    wchar_t address[NI_MAXHOST] = {};
    GetNameInfoW(found->ai_addr, static_cast<socklen_t>(found->ai_addrlen), address, NI_MAXHOST, nullptr, 0,
                 NI_NUMERICHOST);
    return address;
}
