/*
 * Sends XPML commands to the monitor through its pipe and tells whether an answer came. Beside
 * that it reads the server's port from the registry and escapes text for XML attributes.
 */
#include "core/monitor/client_utility.h"

#include "core/monitor/xpml_pipe.h"
#include "core/registry/oregistry.h"
#include "core/registry/registry_read_scope.h"

int ClientUtility::XPMLCommandResponse(const OString& printerName, const char* command, OBuffer<char>& reply) {
    const auto answer = AskXpmlPipe(printerName, command ? command : "");
    // The monitor may have changed the printer's keys in answer.
    RegistryReadScope::Forget();
    reply = OBuffer<char>(answer.value_or(""));
    // Only this value tells an empty answer from none, as `reply` is empty in both cases.
    return answer ? kAnswered : kNoAnswer;
}

int ClientUtility::XPMLCommand(const OString& printerName, const char* command) {
    OBuffer<char> unused;
    return XPMLCommandResponse(printerName, command, unused);
}

unsigned long ClientUtility::GetRefactoredTcpPortNumber(const ORegistry& registry) {
    const DWORD port = registry.GetDWORD(kTcpPortPath, kDefaultTcpPort);
    // 65535 is kept; 0 and 65536 give 5130.
    return port >= 1 && port <= MAXWORD ? port : kDefaultTcpPort;
}

OString XPMLUtility::EncodeAttribute(const OString& text) {
    static constexpr std::pair<wchar_t, const char*> kEntities[] = {
        {L'&', "&amp;"}, {L'<', "&lt;"}, {L'>', "&gt;"}, {L'\'', "&apos;"}, {L'"', "&quot;"}};
    OString encoded;
    // A single pass never meets the ampersands that it inserts, so a<b becomes a&lt;b and not
    // a&amp;lt;b. A tab becomes &#9;, which an XML parser doesn't normalize to a space.
    for (const wchar_t character : text) {
        const auto entity = std::ranges::find(kEntities, character, [](const auto& row) { return row.first; });
        if (entity != std::end(kEntities))
            encoded << entity->second;
        else if (character < L' ')
            encoded << "&#" << static_cast<int>(character) << ';';
        else
            encoded << character;
    }
    return encoded;
}
