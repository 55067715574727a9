/*
 * Gives every project object two things: reading its block and expanding placeholders. ReadBlock
 * passes each line to the virtual ReadProperty through ReadPropertyAt, which adds the position in
 * the file to number errors. ExpandValue resolves each placeholder word through WordValue.
 * WordValue sends dotted words to a control's member text. Plain words go through the
 * global-variable step and then the built-in step.
 */
#include "TMMox.h"

#include "KUtilities.h"
#include "Placeholders.h"
#include "ProjectValues.h"
#include "TMControl.h"
#include "TMGlobalVars.h"
#include "TMWModel.h"

namespace hk {

TMMox::TMMox(TMWModel& owner) : owner_(owner) {}

TMMox::~TMMox() = default;

void TMMox::ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) {
  const std::size_t open = index;
  while (lines.Next(index, open) != "end") ReadPropertyAt(lines, index, open, mode);
}

void TMMox::ReadProperty(std::string_view, ReadMode) {}

void TMMox::ReadPropertyAt(const ProjectLines& lines, std::size_t index, std::size_t open,
                           ReadMode mode) {
  try {
    ReadProperty(lines[index], mode);
  } catch (const NotANumber& error) {
    // The message names the key, the text of the block's opening line and that line's number in
    // the file. For a block opened at index 10 that number is firstLineNumber + 10.
    throw ProjectError(lines.Where(index) + ": " + error.what() + " (key \"" +
                       std::string(KeyOf(lines[index])) + "\" in the block \"" + lines[open] +
                       "\" opened on line " + std::to_string(lines.firstLineNumber + open) + ")");
  }
}

std::string TMMox::ExpandValue(std::string_view text) const {
  return ExpandPlaceholders(text, [this](std::string_view word) { return WordValue(word); });
}

std::string TMMox::WordValue(std::string_view word) const {
  const auto dot = word.find('.');
  // A word with no dot, or with a dot only at position 0, is a plain word. "Btn.Caption" asks the
  // object "Btn" for its member "caption", lowercased. An object that is not a TMControl gives the
  // empty text.
  if (dot == std::string_view::npos || dot == 0) return PlainWordValue(word);
  const auto* control = dynamic_cast<const TMControl*>(owner_.FindObject(word.substr(0, dot)));
  return control ? control->MemberText(AsciiLower(word.substr(dot + 1))) : std::string();
}

std::string TMMox::PlainWordValue(std::string_view word) const {
  return BuiltInWordValue(word, GlobalWordValue(word));
}

std::string TMMox::GlobalWordValue(std::string_view word) const {
  return owner_.GlobalVars().GetVariable(word);
}

std::string TMMox::BuiltInWordValue(std::string_view word, std::string value) const {
  const std::string lower = AsciiLower(word);
  if (lower == "state") value.insert(0, owner_.CurrentStateName());
  if (lower == "currentdir") {
    const std::string& base = BaseFolder();
    // Drops the last character of the base folder, so "/p/app/" gives "/p/app". An empty base adds
    // nothing.
    value.insert(0, base.substr(0, base.empty() ? 0 : base.size() - 1));
  }
  return value;
}

}  // namespace hk
