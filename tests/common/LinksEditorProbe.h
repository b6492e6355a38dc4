#pragma once
// A window under the links editor's name that notes the record it was
// asked to open at: the handheld buttons' hand-over, without the editor.
#include "forms/Forms.h"
#include "forms/FormsState.h"
#include "forms/TableRequest.h"

class LinksEditorProbe : public Form {
 public:
  static constexpr char kName[] = "frmChgLink";
  using Request = forms::TableRequest;  // as the editor's
  LinksEditorProbe() : Form(QString::fromLatin1(kName)) {}
  int ShownRecord() const { return shown_; }
  bool tablesFlagged = false;
  forms::TableRequest request;  // what it was opened on

 protected:
  void Form_Load() override {
    request = forms::TakeRequest<Request>(Name());
    shown_ = request.StartRecord;
    tablesFlagged = request.Is(forms::Table::Links);
  }
  void Form_Unload(int&) override { forms::EndChildWait(); }

 private:
  int shown_ = 0;
};

inline void RegisterLinksEditorProbe() {
  if (!forms::IsRegistered(QString::fromLatin1(LinksEditorProbe::kName))) forms::Register<LinksEditorProbe>();
}
