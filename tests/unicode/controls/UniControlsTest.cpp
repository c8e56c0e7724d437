/*
 * Tests the Unicode controls built over Qt widgets: list-box and combo-box items as wide string
 * lists kept in step with the widget, labels whose hints come from a parent chain, actions that
 * push captions to their buttons, Assign between actions and controls, and a check that each
 * control shows its caption and short hint. Controls are made with CreateOwned on a form, and
 * HandleNeeded or Show brings up the widgets before the Qt side is read. Info and Error are bare
 * objects used as tags on list items.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include "platform/base/Exception.h"
#include "platform/gui/QtText.h"
#include "unicode/controls/UniActnList.h"
#include "unicode/controls/UniControls.h"
#include "unicode/controls/UniForms.h"

// A persistent class neither action nor control knows.
class TForeign : public TPersistent {};

namespace {

class UniControlsTest : public testing::Test {
protected:
  // The form every fixture test places its controls on.
  TUniForm Form{nullptr};
  TObject Info, Error;
};

TEST_F(UniControlsTest, ListBoxItemsAreAUnicodeStringListOverTheControl) {
  auto* list = CreateOwned<TUniListBox>(Form);
  list->SetParent(&Form);
  TWideStrings& items = *list->Items();
  // Each line carries a tag object; the second line holds a character outside the BMP, stored as a
  // surrogate pair.
  items.AddObject(u"\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0430...", &Info);
  items.AddObject(u"\U0001F4D5 \u043e\u0448\u0438\u0431\u043a\u0430", &Error);
  list->SetItemIndex(1);
  // Creates the widgets, so the later change is checked against the live Qt model and not only the
  // list.
  Form.HandleNeeded();
  // Replacing the last line keeps its kind and the selection.
  items.SetString(1, u"\u0413\u043e\u0442\u043e\u0432\u043e");
  EXPECT_EQ(items.Objects(1), &Error);
  EXPECT_EQ(list->ItemIndex(), 1);
  // The widget behind the list box is a Qt item view; its model row must show the new text and its
  // current row must still be 1.
  auto* widget = static_cast<QAbstractItemView*>(list->Widget());
  EXPECT_EQ(FromQString(widget->model()->index(1, 0).data().toString()), u"\u0413\u043e\u0442\u043e\u0432\u043e");
  EXPECT_EQ(widget->currentIndex().row(), 1);
  EXPECT_EQ(items.Text(),
            u"\u0417\u0430\u0433\u0440\u0443\u0437\u043a\u0430...\r\n\u0413\u043e\u0442\u043e\u0432\u043e\r\n");
  // Move carries the tag with its line.
  items.Move(1, 0);
  EXPECT_EQ(items.Objects(0), &Error);
  EXPECT_EQ(items.IndexOf(u"\u0413\u043e\u0442\u043e\u0432\u043e"), 0);
  items.Delete(0);
  // Deleting through the items removes the row from the Qt model too.
  EXPECT_EQ(widget->model()->rowCount(), 1);
}

TEST_F(UniControlsTest, ComboBoxItemsAndTextSelectEachOther) {
  auto* combo = CreateOwned<TUniComboBox>(Form);
  combo->SetStyle(csDropDownList);
  combo->Items()->SetText(u"\u0420\u0443\u0441\u0441\u043a\u0438\u0439\r\nEnglish\r\n");
  // Setting the text of a drop-down list selects the matching item, and setting the index sets the
  // text.
  combo->SetText(u"English");
  EXPECT_EQ(combo->ItemIndex(), 1);
  combo->SetItemIndex(0);
  EXPECT_EQ(combo->Text(), u"\u0420\u0443\u0441\u0441\u043a\u0438\u0439");
  // Items is published as a class property and Text as a wide-string property.
  EXPECT_EQ(FindPublishedProp(*combo, "Items")->Kind, tkClass);
  EXPECT_EQ(FindPublishedProp(*combo, "Text")->Kind, tkWString);
}

TEST_F(UniControlsTest, LabelShowsCyrillicAndNonBmpCaptions) {
  auto* label = CreateOwned<TUniLabel>(Form);
  label->SetParent(&Form);
  label->SetCaption(u"\u042f\u0437\u044b\u043a: \U00010348");
  Form.HandleNeeded();
  EXPECT_EQ(FromQString(static_cast<QLabel*>(label->Widget())->text()), u"\u042f\u0437\u044b\u043a: \U00010348");
  // With no hint on the label or the form the chain yields an empty string.
  EXPECT_EQ(GetWideHintOfChain(*label), u"");
  Form.SetHint(u"\u041a|\u0414\u043b\u0438\u043d\u043d\u0430\u044f");
  // Once the form has a hint the label's chain yields it; the part before "|" is the short hint
  // and the part after it the long one.
  EXPECT_EQ(WideShortHint(GetWideHintOfChain(*label)), u"\u041a");
  EXPECT_EQ(WideLongHint(GetWideHintOfChain(*label)), u"\u0414\u043b\u0438\u043d\u043d\u0430\u044f");
}

TEST_F(UniControlsTest, TranslatingAnActionsCaptionShowsItOnItsButton) {
  auto* action = CreateOwned<TUniAction>(Form);
  action->SetCaption(u"&Start");
  auto* button = CreateOwned<TUniButton>(Form);
  button->SetParent(&Form);
  button->SetAction(action);
  auto* mine = CreateOwned<TUniButton>(Form);
  mine->SetParent(&Form);
  mine->SetAction(action);
  // A caption set on the button itself overrides the action's caption.
  mine->SetCaption(u"Own");
  Form.HandleNeeded();
  // Changing the action's caption after the widgets exist updates the button that follows the
  // action.
  action->SetCaption(u"&\u0421\u0442\u0430\u0440\u0442 \u958b\u59cb");
  EXPECT_EQ(FromQString(static_cast<QPushButton*>(button->Widget())->text()),
            u"&\u0421\u0442\u0430\u0440\u0442 \u958b\u59cb");
  EXPECT_EQ(FromQString(static_cast<QPushButton*>(mine->Widget())->text()), u"Own");
}

TEST_F(UniControlsTest, ActionsAssignFromActionsAndControls) {
  TUniAction action(nullptr);
  TUniAction other(nullptr);
  other.SetCaption(u"\u0412\u044b\u0445\u043e\u0434");
  other.SetHint(u"\u0412|\u0412\u044b\u0439\u0442\u0438");
  // Assign copies caption and hint from another action.
  action.Assign(other);
  EXPECT_EQ(action.Caption(), u"\u0412\u044b\u0445\u043e\u0434");
  EXPECT_EQ(action.Hint(), u"\u0412|\u0412\u044b\u0439\u0442\u0438");

  TUniButton button(nullptr);
  button.SetCaption(u"\U0001F600");
  button.SetHint(u"h");
  // A control can be assigned too; its caption and hint are taken.
  action.Assign(button);
  EXPECT_EQ(action.Caption(), u"\U0001F600");
  EXPECT_EQ(action.Hint(), u"h");

  TForeign foreign;
  try {
    // Any other class raises EConvertError naming both classes.
    action.Assign(foreign);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TForeign to a TUniAction");
  }
}

}  // namespace

namespace {

// What a control's widget shows as its text.
QString ShownText(QWidget* widget) {
  // The more specific widget types come first; QAbstractButton covers both push and radio buttons,
  // and any other widget falls back to its window title.
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
  return widget->windowTitle();
}

TEST(UniControlFamily, EveryControlShowsItsCaptionAndShortHint) {
  TUniForm form(nullptr);
  std::vector<TControl*> controls{CreateOwned<TUniLabel>(form), CreateOwned<TUniEdit>(form),
                                  CreateOwned<TUniButton>(form), CreateOwned<TUniRadioButton>(form),
                                  CreateOwned<TUniGroupBox>(form)};
  const WideString caption = u"\u0417\u0430\u0433\u043e\u043b\u043e\u0432\u043e\u043a \U0001D11E\U0001F4D6";
  const WideString hint =
      u"\u041a\u0440\u0430\u0442\u043a\u043e \U00010348|\u041f\u043e\u0434\u0440\u043e\u0431\u043d\u043e";
  for (TControl* control : controls) {
    control->SetCaption(caption);
    control->SetHint(hint);
    control->SetBounds(0, 0, 100, 30);
    control->SetParent(&form);
  }
  form.SetBounds(0, 0, 300, 200);
  form.SetCaption(caption);
  // Show brings up the widgets, so the window title and tooltips can be read.
  form.Show();
  EXPECT_EQ(FromQString(form.Widget()->windowTitle()), caption);
  for (TControl* control : controls) {
    SCOPED_TRACE(control->ClassName());
    EXPECT_EQ(FromQString(ShownText(control->Widget())), caption);
    // A tooltip event at point (2,2) inside the control asks for its tooltip, which should be only
    // the short hint, the part before "|".
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->Widget()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(control->Widget(), &help);
    EXPECT_EQ(FromQString(QToolTip::text()), u"\u041a\u0440\u0430\u0442\u043a\u043e \U00010348");
    // Hides the tooltip so the next control's text is read afresh.
    QToolTip::hideText();
  }
  form.Hide();
}

}  // namespace
