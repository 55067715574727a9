#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "TMMox.h"
#include "TMWindowHost.h"

namespace hk {

// Gives a command its parameter, expanded by the running action at the moment it is asked for.
using ParameterSource = std::function<std::string()>;

// The base of every element of a project: main dialog, web panes, panels, labels, buttons and
// edit fields. The element classes of the layers above bring their keys (ReadProperty), their
// visual control, their state steps and their commands through the virtual operations below.
class TMControl : public TMMox {
 public:
  // Makes the control's behaviour through the owner (see TMWModel::BehaviourMaker).
  explicit TMControl(TMWModel& owner);

  // The behaviour's class (TMBehaviour) lives in the actions layer, above this one, because it
  // holds action lists and runs actions. This layer needs of it only that it reads the nested
  // "Object=Behaviour" block, which every project object can; the action runner, which knows
  // the class, asks it for its action lists. So the dependency points downward only.
  TMMox& Behaviour() const { return behaviour_; }

  // The block kind the element was made for ("Panel", "Button", ...; "MainDialog" and "Web" for
  // the two fixed objects). A state block of a kind updates only an element of that kind.
  const std::string& BlockKind() const { return kind_; }
  void SetBlockKind(std::string kind) { kind_ = std::move(kind); }

  // Registers the element under name in its owner's object registry ("Name" key, load mode).
  void TakeName(std::string_view name);

  // The control variant of ReadBlock: nested blocks go to ReadNestedBlock, "end" ends the block,
  // every other line goes to ReadProperty.
  void ReadBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode) override;

  // The visual control FindControl returns for this element; none by default.
  virtual VisualControl* Control() const { return nullptr; }
  // The value of the placeholder Name.member (member in lower case: "text", "url"); empty when
  // the element has no such member.
  virtual std::string MemberText(std::string_view member) const;
  // The element's own steps after a state re-read its block (skin, placement, layout).
  virtual void RunStateSteps() {}
  // The extension point of the action runner: performs command when it is one of this
  // element's command words and returns true; returns false for any other word. A command that
  // takes a parameter asks parameter() right before it acts; others never ask.
  virtual bool RunCommand(std::string_view command, const ParameterSource& parameter);

 protected:
  // Reads the nested block that the line at index opens, if it opens one this element knows,
  // and returns true; the index is then left on that block's "end". The base knows
  // "Object=Behaviour"; buttons add "Object=Action", web panes "Object=Hooks".
  virtual bool ReadNestedBlock(const ProjectLines& lines, std::size_t& index, ReadMode mode);

 private:
  TMMox& behaviour_;
  std::string kind_;
};

}  // namespace hk
