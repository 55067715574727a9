#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ProjectLines.h"

namespace hk {

class TMWModel;

// How a block is being read: from the project file while the main window is built, or from a
// stored state being applied. "Name" and "Parent" keys count in load mode only.
enum class ReadMode { Load, State };

// The base of every project object. Each one belongs to the model of the main window that read
// it (its owner), which frees it; the registries only refer to it.
class TMMox {
 public:
  explicit TMMox(TMWModel& owner);
  virtual ~TMMox();
  TMMox(const TMMox&) = delete;
  TMMox& operator=(const TMMox&) = delete;

  TMWModel& Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Reads the block opened by the line at index: every line after it goes to ReadProperty until
  // a line that is exactly "end", on which index is left. Raises ProjectError when the block
  // runs past the last line or a value that must be a number is not one.
  virtual void ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode);
  // One Key=Value line of the object's block; keys the object does not know are ignored.
  virtual void ReadProperty(std::string_view line, ReadMode mode);
  // The text with its placeholders replaced by their current values.
  virtual std::string ExpandValue(std::string_view text) const;

 protected:
  // ReadProperty of the line at index; a number error gets the place in the file added.
  void ReadPropertyAt(const ProjectLines& lines, std::size_t index, std::size_t open,
                      ReadMode mode);

  // The value that replaces a plain word (no "." but at its start). Every rule that matches
  // inserts at the same point, so a later rule's value ends up in front of an earlier one's;
  // subclasses that know more words add their rules between the steps below.
  virtual std::string PlainWordValue(std::string_view word) const;
  // Step one: the global variable of exactly this name.
  std::string GlobalWordValue(std::string_view word) const;
  // Then "state" and "currentdir", in any case, each put in front of value.
  std::string BuiltInWordValue(std::string_view word, std::string value) const;

 private:
  std::string WordValue(std::string_view word) const;

  TMWModel& owner_;
  std::string name_;
};

}  // namespace hk
