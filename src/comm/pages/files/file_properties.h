#pragma once

#include "comm/storage/file_system.h"
#include "frame/prtpage.h"
#include "ui/edit.h"
#include "ui/image.h"

// Shows the disks that are lent as "DiskProperties".
class ppFileProperties_Disk : public prtpage {
public:
    DECLARE_PAGE(ppFileProperties_Disk)

private:
    void Init() override;
    void Refresh(bool full) override;
    const char* HelpTopic() override { return "/base/ManageFiles.html"; }

    void ShowSum(int id, uint32_t DiskProperties::*size);

    const OPointerArray<DiskProperties*>* disks = nullptr;
    UImage icon;
};

// Shows the entries that are lent as "FilePropertiesArray". When the flag "FileRename" allows it the one file can be
// renamed, and afterwards the flag says whether it was.
class ppFileProperties_File : public prtpage {
public:
    DECLARE_PAGE(ppFileProperties_File)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override { return mayRename ? CRC32Of(name) : 0; }
    const char* HelpTopic() override { return "/base/ManageFiles.html"; }

    OString CountText() const;
    OString TypeText() const;
    OString SizeText() const;
    bool AllHave(FileSystemFlag flag) const;
    void Rename();

    OPointerArray<FileProperties*> entries;
    OString firstPath;
    OString folder;
    FileSystem* storage = nullptr;
    bool* renamed = nullptr;
    bool mayRename = false;
    OString storedName;
    OString name;
    UImage icon;
    UEdit nameEdit;
};
