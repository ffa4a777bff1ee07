#include "core/base/network_utility.h"

#include "core/base/handles.h"

#include <netfw.h>
#include <ws2tcpip.h>

namespace {

template <class Class, class Interface>
bool CreateObject(ComPtr<Interface>& object) {
    return SUCCEEDED(
        CoCreateInstance(__uuidof(Class), nullptr, CLSCTX_INPROC_SERVER, __uuidof(Interface), object.put_void()));
}

}  // namespace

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

bool NetworkUtility::OpenFirewall(const OString& ruleName, unsigned long port) {
    const bool comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const ScopeExit stop([comStarted] {
        if (comStarted)
            CoUninitialize();
    });
    const UniqueBstr name(SysAllocString(ruleName)), ports(SysAllocString(OString::FromNumber(port)));
    ComPtr<INetFwPolicy2> policy;
    ComPtr<INetFwRules> rules;
    ComPtr<INetFwRule> rule;
    if (!CreateObject<NetFwPolicy2>(policy) || FAILED(policy->get_Rules(rules.put())) || !CreateObject<NetFwRule>(rule))
        return false;
    const HRESULT steps[] = {rule->put_Name(name.get()), rule->put_Protocol(NET_FW_IP_PROTOCOL_TCP),
                             rule->put_LocalPorts(ports.get()), rule->put_Action(NET_FW_ACTION_ALLOW),
                             rule->put_Enabled(VARIANT_TRUE)};
    if (std::ranges::any_of(steps, [](HRESULT step) { return FAILED(step); }))
        return false;
    rules->Remove(name.get());
    return SUCCEEDED(rules->Add(rule.get()));
}
