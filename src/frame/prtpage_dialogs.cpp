/*
 * Opens dialogs for pages, modal or modeless, and asks the user short questions for them. Each
 * dialog starts from a recipe that turns its name into a template and a procedure and carries the
 * UI object to the new window. Cancelling a modal dialog also undoes its edits to the working
 * DEVMODE. The string request shows the whole path: the caller's strings are lent under a key, the
 * page looks them up as it initializes, and only IDOK copies the answer back.
 */
#include "frame/module/module.h"
#include "frame/page_ids.h"
#include "frame/page_table.h"
#include "frame/prtpage.h"
#include "frame/prtui.h"
#include "frame/prtui_ids.h"
#include "ui/activation_context.h"
#include "ui/edit.h"
#include "ui/simple_controls.h"

#include <ranges>

namespace {

constexpr char kStringRequestData[] = "StringRequest";

struct StringRequest {
    OString title;
    OString prompt;
    OString value;
};

class ppStringRequest : public prtpage {
public:
    DECLARE_PAGE(ppStringRequest)

private:
    void Init() override {
        prtpage::Init();
        prompt.Bind(this, IDC_STRING_REQUEST_PROMPT);
        value.Bind(this, IDC_STRING_REQUEST_VALUE);
        request = UserData<StringRequest>(kStringRequestData);
    }

    // Only a full refresh fills the fields, so a partial one keeps what the user has typed. An
    // empty title or prompt leaves the template's own text in place.
    void Refresh(bool full) override {
        if (!full || !request)
            return;
        if (!request->title.IsEmpty())
            SetWindowTextW(GetDialog(), request->title);
        if (!request->prompt.IsEmpty())
            prompt.SetText(request->prompt);
        value.SetText(request->value);
    }

    void Apply() override {
        if (request)
            request->value = value.GetText();
    }

    UText prompt;
    UEdit value;
    StringRequest* request = nullptr;
};

// What it takes to create a driver dialog.
struct DialogRecipe {
    // The UI object travels inside a PROPSHEETPAGEW because a property sheet passes its pages that
    // record with WM_INITDIALOG; a dialog's procedure receives the same shape here.
    DialogRecipe(prtui* ui, const OString& name, DLGPROC given)
        : layout(ui->GetLocale().GetDialog(name)), procedure(given ? given : FindPageProcedure(name)) {
        record.lParam = reinterpret_cast<LPARAM>(ui);
    }
    bool IsComplete() const { return layout && procedure; }
    // Points into this object, so the recipe must live until WM_INITDIALOG has been handled.
    // Windows sends that message before the creating call returns, which is why a local recipe
    // serves even a modeless dialog.
    LPARAM Parameter() const { return reinterpret_cast<LPARAM>(&record); }

    const DLGTEMPLATE* layout;
    DLGPROC procedure;
    PROPSHEETPAGEW record{};
};

}  // namespace

int prtpage::DialogModal(prtui* ui, HWND parent, const OString& name, DLGPROC procedure) {
    const DialogRecipe recipe(ui, name, procedure);
    if (!recipe.IsComplete())
        return IDCANCEL;
    const ByteSpan working = DevModeBytes(ui->GetWorkingDevMode());
    // A copy, since the span only views the bytes that the dialog is about to edit.
    const ByteVector before(working.begin(), working.end());

    const ActivationContextScope context;
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleInstance(), recipe.layout, parent, recipe.procedure, recipe.Parameter());
    // Writes the saved bytes to whatever buffer is the working one now, so a dialog that exchanges
    // the DEVMODE must put it back before it closes. A dialog that can't be created gives -1
    // rather than IDCANCEL, so success is a test for IDOK.
    if (result == IDCANCEL)
        std::ranges::copy(before, reinterpret_cast<BYTE*>(ui->GetWorkingDevMode()));
    return static_cast<int>(result);
}

int prtpage::DialogModal(const OString& name, DLGPROC procedure) {
    return DialogModal(ui, GetDialog(), name, procedure);
}

HWND prtpage::DialogModeless(prtui* ui, HWND parent, const OString& name, DLGPROC procedure) {
    const DialogRecipe recipe(ui, name, procedure);
    if (!recipe.IsComplete())
        return nullptr;
    const ActivationContextScope context;
    return CreateDialogIndirectParamW(GetModuleInstance(), recipe.layout, parent, recipe.procedure, recipe.Parameter());
}

HWND prtpage::DialogModeless(const OString& name, DLGPROC procedure) {
    return DialogModeless(ui, GetDialog(), name, procedure);
}

void prtpage::CloseDialog(int result) {
    if (result == IDCANCEL)
        Cancel();
    EndDialog(GetDialog(), result);
}

int prtpage::Message(const UStringResource& text, const UStringResource& caption, long type) {
    const ActivationContextScope context;
    return MessageBoxW(GetDialog(), text.Load(this), caption.Load(this), type);
}

void prtpage::SettleSaveConflicts() {
    // A message box shows a few lines well; the rest are counted.
    constexpr int kShown = 8;
    const KdsConflicts conflicts = ui->GetSaveConflicts();
    if (conflicts.empty())
        return;
    OStringArray items;
    for (const KdsConflict& conflict : conflicts | std::views::take(kShown))
        items.Add(conflict.item);
    // With 11 conflicts, 8 are named and the last line counts the other 3.
    if (conflicts.size() > kShown)
        items.Add(FormatString(IDS_SAVE_CONFLICT_MORE, {OString::FromNumber(conflicts.size() - kShown)}));
    const int answer = Message(FormatString(IDS_SAVE_CONFLICT, {items.Join("\n")}), IDS_SAVE_CONFLICT_TITLE,
                               MB_YESNO | MB_ICONWARNING);
    // Any answer but Yes keeps the other writer's values, even the 0 of a message box that failed.
    ui->SettleSaveConflicts(answer == IDYES);
}

// Always false, so that a check can return the refusal directly. WM_NEXTDLGCTL moves the focus,
// where SetFocus would leave the default button behind, and it goes to the root window because a
// page may be a child of its sheet.
bool prtpage::Refuse(int id, const UStringResource& text, const UStringResource& caption, long type) {
    Message(text, caption, type);
    if (const HWND control = GetItem(id))
        SendMessageW(GetAncestor(GetDialog(), GA_ROOT), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    return false;
}

bool prtpage::DoStringRequest(const UStringResource& title, const UStringResource& prompt, OString& value) {
    StringRequest request{title.Load(this), prompt.Load(this), value};
    // Declared after the request, so the loan ends before the strings that it points at are gone.
    const UserDataLoan loan(*ui, kStringRequestData, &request);
    if (DialogModal("*:^STRING_REQUEST", ppStringRequest::WinProc) != IDOK)
        return false;
    value = request.value;
    return true;
}
