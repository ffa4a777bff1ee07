#pragma once

#include "core/base/driver_utility.h"
#include "core/base/ofile.h"
#include "core/base/resource_file.h"
#include "frame/prtpage.h"
#include "frame_pages/probe_ids.h"
#include "support/page_test.h"
#include "ui/button.h"
#include "ui/edit.h"

// A page that edits the DEVMODE's mirror flag, and lets a test in.
class Probe : public prtpage {
public:
    DECLARE_PAGE(Probe)

    static Probe& Of(const DialogDriver& dialog) {
        return *reinterpret_cast<Probe*>(GetWindowLongPtrW(dialog.Page(), DWLP_USER));
    }
    Probe() { ++alive; }
    ~Probe() override { --alive; }

    inline static int alive = 0;
    std::function<void()> action;
    std::vector<OString> events;
    bool valid = true;

private:
    void Init() override {
        prtpage::Init();
        mirror.Bind(this, IDC_PROBE_MIRROR);
        edit.Bind(this, IDC_PROBE_EDIT);
    }
    void Refresh(bool full) override {
        events.push_back(full ? "full" : "refresh");
        mirror.SetCheck(devMode.GetMirror());
    }
    bool Command(WORD id, WORD code, long value) override {
        if (id == IDC_PROBE_MIRROR && code == BN_CLICKED)
            devMode.SetMirror(mirror.GetCheck());
        else if (id == IDC_PROBE_ACTION && code == BN_CLICKED)
            action();
        else if (id == IDC_PROBE_SCROLL || id == IDC_PROBE_PICTURE)
            events.push_back(OString() << code << ":" << value);
        return id == IDC_PROBE_MIRROR || id == IDC_PROBE_ACTION ? kRefresh : kNoRefresh;
    }
    void OnUpdatePage(LPARAM value) override { events.push_back(OString("update ") << value); }
    bool VerifyOkay() override { return valid || Refuse(IDC_PROBE_EDIT, "Not valid", "Probe"); }

    UCheckBox mirror;
    UEdit edit;
};

class ProbeTest : public PageTest {
protected:
    TestSheet& OpenProbes(int count = 1) {
        AddProbeModule(UI());
        return OpenSheet(std::vector(count, kProbe));
    }
    static void AddProbeModule(prtui& ui) {
        const OString path = OFile::TempName("kk#");
        OResourceFile(DriverUtility::GetDriverFile("frame_pages_tests.ddz")).ExtractFile("CVS-r[enu].dll", path);
        ui.GetLocale().Load();
        ui.GetLocale().AddLocaleSource(new ULocaleSource_DLL(path, ULocaleSource_DLL::kDeleteFile));
    }

    inline static const PageName kProbe{"*:PROBE", Probe::WinProc};
};
