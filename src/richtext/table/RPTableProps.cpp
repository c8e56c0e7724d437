// The table's published properties: the registry entries, the by-name setters, and
// the by-name change that becomes an undoable step while the table lies in an editor.
#include <utility>
#include <vector>

#include "platform/base/ScopeExit.h"
#include "richtext/table/RPTableItem.h"
#include "richtext/table/RPTablePropInfo.h"

namespace {
// Clears a state bit for a scope and restores it afterwards when it was set.
class TStateBitScope {
public:
  // Remembers whether the bit was set before clearing it, so that the destructor puts back only a
  // bit that was there; a bit that was clear on entry is left however the scope's body leaves it.
  TStateBitScope(TRPTableStates& states, TRPTableStates bit)
      : FStates(states), FBit(bit), FWasSet((states & bit) != 0) {
    // The enum is combined as an integer and cast back, because the bitwise result is not of type
    // TRPTableStates.
    FStates = static_cast<TRPTableStates>(FStates & ~bit);
  }
  // Restores the bit only when it was set on entry, and with |, so no other bit that changed
  // meanwhile is undone.
  ~TStateBitScope() {
    if (FWasSet) FStates = static_cast<TRPTableStates>(FStates | FBit);
  }
  // Copying is deleted so that exactly one destructor restores the bit for each cleared scope.
  TStateBitScope(const TStateBitScope&) = delete;
  TStateBitScope& operator=(const TStateBitScope&) = delete;

private:
  // Held by reference: the scope must end before the states object it changes does.
  TRPTableStates& FStates;
  TRPTableStates FBit;
  // Read in the initialiser list, before the constructor body clears the bit, so it holds the
  // state on entry.
  bool FWasSet;
};

// Looks the property up by its published name and writes it only when it exists and has a setter;
// an unknown or read-only name is silently ignored. The value is widened to int64_t for
// TPropValue.
void WriteOrdProp(TPersistent& object, const AnsiString& name, int32_t value) {
  if (const TPropInfo* prop = FindPublishedProp(object, name); prop && prop->HasSetter())
    prop->Set(object, TPropValue(int64_t(value)));
}

// The string counterpart of WriteOrdProp, with the same silent skip for a missing name or setter.
void WriteStrProp(TPersistent& object, const AnsiString& name, const AnsiString& value) {
  if (const TPropInfo* prop = FindPublishedProp(object, name); prop && prop->HasSetter())
    prop->Set(object, TPropValue(value));
}

}  // namespace

// In a document the change goes by name through SetIntPropertyByName, which clears rptsInDocument
// while it runs. The published setter it reaches calls this method again, which then takes the
// else branch and stores the field, so the call does not recurse. Width flags the change as
// affecting both size and width.
void TRPTableItemInfo::SetBestWidth(TRPHTMLLength value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("BestWidth", static_cast<int32_t>(value), true, true);
  else
    FBestWidth = value;
}

// A colour changes neither size nor width, so both flags passed on are false.
void TRPTableItemInfo::SetColor(TColor value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("Color", static_cast<int32_t>(value), false, false);
  else
    FColor = value;
}

// The heading row count is passed on as changing neither size nor width.
void TRPTableItemInfo::SetHeadingRowCount(int32_t value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("HeadingRowCount", static_cast<int32_t>(value), false, false);
  else
    FHeadingRowCount = value;
}

// Border width changes both size and width.
void TRPTableItemInfo::SetBorderWidth(int32_t value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("BorderWidth", static_cast<int32_t>(value), true, true);
  else
    FBorderWidth = value;
}

void TRPTableItemInfo::SetBorderColor(TColor value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("BorderColor", static_cast<int32_t>(value), false, false);
  else
    FBorderColor = value;
}

void TRPTableItemInfo::SetBorderLightColor(TColor value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("BorderLightColor", static_cast<int32_t>(value), false, false);
  else
    FBorderLightColor = value;
}

void TRPTableItemInfo::SetBorderStyle(TRPTableBorderStyle value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("BorderStyle", static_cast<int32_t>(value), false, false);
  else
    FBorderStyle = value;
}

// Vertical spacing changes the table's height only: affectsSize without affectsWidth.
void TRPTableItemInfo::SetBorderVSpacing(int32_t value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("BorderVSpacing", static_cast<int32_t>(value), true, false);
  else
    FBorderVSpacing = value;
}

// Horizontal spacing changes the width too, so both flags are true.
void TRPTableItemInfo::SetBorderHSpacing(int32_t value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("BorderHSpacing", static_cast<int32_t>(value), true, true);
  else
    FBorderHSpacing = value;
}

void TRPTableItemInfo::SetCellBorderWidth(int32_t value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("CellBorderWidth", static_cast<int32_t>(value), true, true);
  else
    FCellBorderWidth = value;
}

void TRPTableItemInfo::SetCellBorderColor(TColor value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("CellBorderColor", static_cast<int32_t>(value), false, false);
  else
    FCellBorderColor = value;
}

void TRPTableItemInfo::SetCellBorderLightColor(TColor value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("CellBorderLightColor", static_cast<int32_t>(value), false, false);
  else
    FCellBorderLightColor = value;
}

// Padding surrounds each cell's content on every side, so both size and width are flagged.
void TRPTableItemInfo::SetCellPadding(int32_t value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("CellPadding", static_cast<int32_t>(value), true, true);
  else
    FCellPadding = value;
}

void TRPTableItemInfo::SetCellBorderStyle(TRPTableBorderStyle value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("CellBorderStyle", static_cast<int32_t>(value), false, false);
  else
    FCellBorderStyle = value;
}

// Rule widths are passed on as changing neither size nor width, unlike border widths.
void TRPTableItemInfo::SetVRuleWidth(int32_t value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("VRuleWidth", static_cast<int32_t>(value), false, false);
  else
    FVRuleWidth = value;
}

void TRPTableItemInfo::SetVRuleColor(TColor value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("VRuleColor", static_cast<int32_t>(value), false, false);
  else
    FVRuleColor = value;
}

void TRPTableItemInfo::SetHRuleWidth(int32_t value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("HRuleWidth", static_cast<int32_t>(value), false, false);
  else
    FHRuleWidth = value;
}

void TRPTableItemInfo::SetHRuleColor(TColor value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("HRuleColor", static_cast<int32_t>(value), false, false);
  else
    FHRuleColor = value;
}

// As with the border spacing, vertical cell spacing flags size only and horizontal spacing flags
// both.
void TRPTableItemInfo::SetCellVSpacing(int32_t value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("CellVSpacing", static_cast<int32_t>(value), true, false);
  else
    FCellVSpacing = value;
}

void TRPTableItemInfo::SetCellHSpacing(int32_t value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("CellHSpacing", static_cast<int32_t>(value), true, true);
  else
    FCellHSpacing = value;
}

// The bool goes through the integer path as 0 or 1.
void TRPTableItemInfo::SetVOutermostRule(bool value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("VOutermostRule", static_cast<int32_t>(value), false, false);
  else
    FVOutermostRule = value;
}

void TRPTableItemInfo::SetHOutermostRule(bool value) {
  if ((FStates & rptsInDocument) != 0)
    SetIntPropertyByName("HOutermostRule", static_cast<int32_t>(value), false, false);
  else
    FHOutermostRule = value;
}

// Null unless the table is flagged as in an editor, its rows have a main document, and a
// FindEditHost hook is installed; otherwise the hook decides for that document.
IRPTableEditHost* TRPTableItemInfo::FindEditHost() const {
  if ((FStates & rptsInEditor) == 0 || !FRows->MainRPData || !RPTableHooks().FindEditHost) return nullptr;
  return RPTableHooks().FindEditHost(*FRows->MainRPData);
}

// Every by-name change funnels through here. Without a host the change runs with a null host and
// Changed() follows. With a host it runs inside the host's RunPropertyChange, after
// HandOverInplaceUndo and before Changed().
void TRPTableItemInfo::ChangeProperty(const std::function<void(IRPTableEditHost* host)>& change) {
  const auto run = [&] {
    // The host is looked up again when run executes rather than captured earlier, so run acts on
    // the host present at that moment.
    IRPTableEditHost* host = FindEditHost();
    if (!host) {
      change(nullptr);
      Changed();
      return;
    }
    host->RunPropertyChange([&] {
      HandOverInplaceUndo();
      change(host);
      Changed();
    });
  };
  // With no edit host, RunInClosedCell gets the first chance to run the change; only when it
  // returns false does run execute directly here.
  if (!FindEditHost() && RunInClosedCell(run)) return;
  run();
}

void TRPTableItemInfo::SetIntPropertyByName(const AnsiString& name, int32_t value, bool affectsSize,
                                            bool affectsWidth) {
  // The lambda captures name and value by reference, so ChangeProperty must call it before this
  // method returns.
  ChangeProperty([&](IRPTableEditHost* host) {
    // The setter that the name reaches stores plainly meanwhile.
    const TStateBitScope notInDocument(FStates, rptsInDocument);
    // The table's own properties reach the host with row and col -1, where the cell variants pass
    // the cell's place.
    if (host)
      host->ModifyItemIntProperty(GetItemNo(), *this, name, value, affectsSize, affectsWidth, -1, -1);
    else
      WriteOrdProp(*this, name, value);
  });
}

// A negative itemNo stands for this table's own item number. No state bit is cleared here, because
// the setter reached by name belongs to the cell, not to the table.
void TRPTableItemInfo::SetCellIntPropertyByName(int32_t itemNo, const AnsiString& name, int32_t value, int32_t row,
                                                int32_t col, bool affectsSize, bool affectsWidth) {
  // (row, col) must hold a cell, since the result of GetCell is taken as a reference before any
  // change runs.
  TRPTableCellData& cell = *GetCell(row, col);
  ChangeProperty([&](IRPTableEditHost* host) {
    if (host)
      host->ModifyItemIntProperty(itemNo < 0 ? GetItemNo() : itemNo, cell, name, value, affectsSize, affectsWidth, row,
                                  col);
    else
      WriteOrdProp(cell, name, value);
  });
}

void TRPTableItemInfo::SetCellStrPropertyByName(int32_t itemNo, const AnsiString& name, const AnsiString& value,
                                                int32_t row, int32_t col) {
  TRPTableCellData& cell = *GetCell(row, col);
  ChangeProperty([&](IRPTableEditHost* host) {
    if (host)
      host->ModifyItemStrProperty(itemNo < 0 ? GetItemNo() : itemNo, cell, name, value, row, col);
    else
      WriteStrProp(cell, name, value);
  });
}

// A cell's best width changes both size and width, and goes to the table's own item number (-1).
void TRPTableItemInfo::SetCellBestWidth(TRPHTMLLength value, int32_t row, int32_t col) {
  SetCellIntPropertyByName(-1, "BestWidth", value, row, col, true, true);
}

// A cell's best height changes size but not width.
void TRPTableItemInfo::SetCellBestHeight(int32_t value, int32_t row, int32_t col) {
  SetCellIntPropertyByName(-1, "BestHeight", value, row, col, true, false);
}

// Without a host the cell takes all attributes at once through AssignAttributes. With one, each
// attribute goes through the host or the table's own setters, so each is recorded as a change.
void TRPTableItemInfo::CopyCellAttributes(int32_t itemNo, int32_t row, int32_t col, const TRPTableCellData& source,
                                          bool includeSize, int32_t colDivisor, int32_t rowDivisor) {
  TRPTableCellData& cell = *GetCell(row, col);
  ChangeProperty([&](IRPTableEditHost* host) {
    if (!host) {
      cell.AssignAttributes(source, includeSize, colDivisor, rowDivisor);
      return;
    }
    if (itemNo < 0) itemNo = GetItemNo();
    // The attributes change in one undo step, also when the caller opened none.
    BeginUpdateGroup();
    const TScopeExit leaveGroup([this] { EndUpdateGroup(); });
    const TRPBooleanRect& v = source.VisibleBorders;
    // Borders and the background image go through the table's cell setters, which run their own
    // ChangeProperty inside this group.
    SetCellVisibleBorders(v.Left, v.Top, v.Right, v.Bottom, row, col);
    SetCellBackgroundImage(source.GetBackgroundImage(), row, col);
    host->ModifyItemStrProperty(itemNo, cell, "BackgroundImageFileName", source.BackgroundImageFileName, row, col);
    host->ModifyItemStrProperty(itemNo, cell, "Hint", source.Hint, row, col);
    // The integer attributes go to the host in one call; the colours and enums convert to int32_t
    // here.
    std::vector<std::pair<AnsiString, int32_t>> values = {
        {"Color", source.GetCellColor()},
        {"BorderColor", source.BorderColor},
        {"BorderLightColor", source.BorderLightColor},
        {"VAlign", source.VAlign},
        {"BackgroundStyle", source.GetBackgroundStyle()},
    };
    // Sizes are divided when copied, for example BestWidth 300 with colDivisor 3 becomes 100; both
    // divisors must be nonzero whenever includeSize is true.
    if (includeSize) {
      values.emplace_back("BestWidth", source.BestWidth / colDivisor);
      values.emplace_back("BestHeight", source.BestHeight / rowDivisor);
    }
    // includeSize is passed as both affectsSize and affectsWidth, because only the copied sizes
    // can change the layout.
    host->ModifyItemIntProperties(itemNo, cell, includeSize, includeSize, values, row, col);
  });
}

// A function-local static, built on the first call and shared by all later ones. Each entry pairs
// a published name with a getter, a setter and, for ordinal properties, a default. Entries whose
// setters call Set* methods send a by-name write back through those methods' in-document check,
// while Options, PrintOptions and the text separators are stored into their fields directly.
const TClassProps& TRPTableItemInfo::Props() {
  using T = TRPTableItemInfo;
  static const TClassProps props(
      "TRPTableItemInfo", nullptr,
      {
          RPTableOrdProp<T, TRPTableOptions>(
              "Options", [](const T& t) { return t.Options; }, [](T& t, TRPTableOptions v) { t.Options = v; },
              rptoDefaultOptions),
          RPTableOrdProp<T, TRPTablePrintOptions>(
              "PrintOptions", [](const T& t) { return t.PrintOptions; },
              [](T& t, TRPTablePrintOptions v) { t.PrintOptions = v; }, rptoDefaultPrintOptions),
          RPTableOrdProp<T, TRPHTMLLength>(
              "BestWidth", [](const T& t) { return t.GetBestWidth(); },
              [](T& t, TRPHTMLLength v) { t.SetBestWidth(v); }, 0),
          RPTableOrdProp<T, TColor>(
              "Color", [](const T& t) { return t.GetColor(); }, [](T& t, TColor v) { t.SetColor(v); }, clWindow),
          RPTableOrdProp<T, TRPItemBackgroundStyle>(
              "BackgroundStyle", [](const T& t) { return t.GetBackgroundStyle(); },
              [](T& t, TRPItemBackgroundStyle v) { t.SetBackgroundStyle(v); }, rpbsColor),
          RPTableOrdProp<T, int32_t>(
              "HeadingRowCount", [](const T& t) { return t.GetHeadingRowCount(); },
              [](T& t, int32_t v) { t.SetHeadingRowCount(v); }, 0),
          RPTableStrProp<T>(
              "TextRowSeparator", [](const T& t) { return t.TextRowSeparator; },
              [](T& t, AnsiString v) { t.TextRowSeparator = std::move(v); }),
          RPTableStrProp<T>(
              "TextColSeparator", [](const T& t) { return t.TextColSeparator; },
              [](T& t, AnsiString v) { t.TextColSeparator = std::move(v); }),
          RPTableOrdProp<T, int32_t>(
              "BorderWidth", [](const T& t) { return t.GetBorderWidth(); },
              [](T& t, int32_t v) { t.SetBorderWidth(v); }, 0),
          RPTableOrdProp<T, TColor>(
              "BorderColor", [](const T& t) { return t.GetBorderColor(); }, [](T& t, TColor v) { t.SetBorderColor(v); },
              clWindowText),
          RPTableOrdProp<T, TColor>(
              "BorderLightColor", [](const T& t) { return t.GetBorderLightColor(); },
              [](T& t, TColor v) { t.SetBorderLightColor(v); }, clBtnHighlight),
          RPTableOrdProp<T, TRPTableBorderStyle>(
              "BorderStyle", [](const T& t) { return t.GetBorderStyle(); },
              [](T& t, TRPTableBorderStyle v) { t.SetBorderStyle(v); }, rptbRaised),
          RPTableOrdProp<T, int32_t>(
              "BorderVSpacing", [](const T& t) { return t.GetBorderVSpacing(); },
              [](T& t, int32_t v) { t.SetBorderVSpacing(v); }, 2),
          RPTableOrdProp<T, int32_t>(
              "BorderHSpacing", [](const T& t) { return t.GetBorderHSpacing(); },
              [](T& t, int32_t v) { t.SetBorderHSpacing(v); }, 2),
          VisibleBordersProp<T>(),
          RPTableOrdProp<T, int32_t>(
              "CellBorderWidth", [](const T& t) { return t.GetCellBorderWidth(); },
              [](T& t, int32_t v) { t.SetCellBorderWidth(v); }, 0),
          RPTableOrdProp<T, TColor>(
              "CellBorderColor", [](const T& t) { return t.GetCellBorderColor(); },
              [](T& t, TColor v) { t.SetCellBorderColor(v); }, clWindowText),
          RPTableOrdProp<T, TColor>(
              "CellBorderLightColor", [](const T& t) { return t.GetCellBorderLightColor(); },
              [](T& t, TColor v) { t.SetCellBorderLightColor(v); }, clBtnHighlight),
          RPTableOrdProp<T, int32_t>(
              "CellPadding", [](const T& t) { return t.GetCellPadding(); },
              [](T& t, int32_t v) { t.SetCellPadding(v); }, 1),
          RPTableOrdProp<T, TRPTableBorderStyle>(
              "CellBorderStyle", [](const T& t) { return t.GetCellBorderStyle(); },
              [](T& t, TRPTableBorderStyle v) { t.SetCellBorderStyle(v); }, rptbLowered),
          RPTableOrdProp<T, int32_t>(
              "VRuleWidth", [](const T& t) { return t.GetVRuleWidth(); }, [](T& t, int32_t v) { t.SetVRuleWidth(v); },
              0),
          RPTableOrdProp<T, TColor>(
              "VRuleColor", [](const T& t) { return t.GetVRuleColor(); }, [](T& t, TColor v) { t.SetVRuleColor(v); },
              clWindowText),
          RPTableOrdProp<T, int32_t>(
              "HRuleWidth", [](const T& t) { return t.GetHRuleWidth(); }, [](T& t, int32_t v) { t.SetHRuleWidth(v); },
              0),
          RPTableOrdProp<T, TColor>(
              "HRuleColor", [](const T& t) { return t.GetHRuleColor(); }, [](T& t, TColor v) { t.SetHRuleColor(v); },
              clWindowText),
          RPTableOrdProp<T, int32_t>(
              "CellVSpacing", [](const T& t) { return t.GetCellVSpacing(); },
              [](T& t, int32_t v) { t.SetCellVSpacing(v); }, 2),
          RPTableOrdProp<T, int32_t>(
              "CellHSpacing", [](const T& t) { return t.GetCellHSpacing(); },
              [](T& t, int32_t v) { t.SetCellHSpacing(v); }, 2),
          RPTableOrdProp<T, bool>(
              "VOutermostRule", [](const T& t) { return t.GetVOutermostRule(); },
              [](T& t, bool v) { t.SetVOutermostRule(v); }, false),
          RPTableOrdProp<T, bool>(
              "HOutermostRule", [](const T& t) { return t.GetHOutermostRule(); },
              [](T& t, bool v) { t.SetHOutermostRule(v); }, false),
          Published::Event("OnCellEditing"),
          Published::Event("OnCellEndEdit"),
          Published::Event("OnDrawBorder"),
      });
  // Returns a reference to the static, which lives until the program ends.
  return props;
}
