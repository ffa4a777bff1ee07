#pragma once

#include "printticket/xml/xml_string.h"

namespace Corvane::PrintTicketLib {

// A user of the process's one module of localized print-ticket strings. Any thread may use its own manager.
class CONFIGBASE_API PrintTicketResourceManager {
public:
    PrintTicketResourceManager() = default;
    // A copy becomes a user of the module only by loading it itself.
    PrintTicketResourceManager(const PrintTicketResourceManager& other) : printerName(other.printerName) {}
    PrintTicketResourceManager& operator=(const PrintTicketResourceManager& other);
    ~PrintTicketResourceManager();

    // The printer whose language setting picks the module.
    void SetPrinterName(const XmlString& name) { printerName = name; }

    static bool AreResourcesLoaded();
    void LoadResources();
    // These two replace the module for all its users. A relative path is taken from the library's folder.
    void ReloadResources();
    void LoadResourcesFromFile(const XmlString& path);
    // The module is unloaded, and its file deleted, when no other manager uses it.
    void FreeResources();
    static XmlString LoadResourceString(int id);

protected:
    static const char* LocaleUtility_GetSupportedLanguage(const char* abbreviation);
    static XmlString GenerateResourceName(const XmlString& base, const XmlString& language);
    static bool LanguageExists(const char* language);
    // Extracts the module of the user's language; the path of the file, or empty.
    XmlString GetResourceDllBaseName() const;
    static XmlString ExtractResourceDll(const XmlString& member);

private:
    // The archive's member for the language of this manager's printer, or of the user.
    XmlString GetResourceMemberName() const;
    void SetIsUser(bool uses);
    void LoadFromArchive();

    XmlString printerName;
    bool isUser = false;
};

}  // namespace Corvane::PrintTicketLib
