/*
 * Stands in for the town screen: each overridden operation appends a short line to events, which a
 * test drains with Take and compares. Callbacks without an argument go through Keep, while the
 * answer to a yes/no question waits in its own queue. Finish and Answer each run one callback,
 * oldest first, so a test can step a script from wait to wait and look at the events between.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/town/ScenarioHost.h"

// A screen for the interpreter that writes down what it is asked to do. Callbacks of waiting operations
// are kept for the test to run (Finish*), or run at once when `immediate` is set, like a screen with
// nothing to wait for.
class RecordingHost : public ScenarioHost {
 public:
  void SetMessage(const std::string& text) override { Log("text " + text); }
  void SetSelectionText(const std::string& text, int index, bool isGray) override {
    Log("choice " + std::to_string(index) + (isGray ? " grey " : " ") + text);
  }
  void ClearSelection() override { Log("clear"); }
  void EnableSelection() override { Log("choose"); }
  void SetCharaImage(const std::string& path) override { Log("chara " + path); }
  void SetBGImage(const std::string& path) override { Log("bg " + path); }
  void UpdateBGImage() override { Log("bg of the place"); }
  void FadeScreen(bool cover, std::function<void()> action) override {
    Log(cover ? "cover" : "uncover");
    // Logging comes before Keep here and in the other waiting operations: with immediate set the
    // action runs inside Keep and may log events of its own, which would otherwise come out ahead
    // of this one.
    Keep(std::move(action));
  }
  void MovePlace(TownData::Place place, bool isElapseTime, bool isFade, std::function<void()> arrived) override {
    Log("move " + std::string(TownData::PlaceName(place)) + (isElapseTime ? " time" : "") + (isFade ? " fade" : ""));
    Keep(std::move(arrived));
  }
  void UpdateStatus() override { Log("status"); }
  void EnableBottomButtons(bool isEnable) override { Log(isEnable ? "bar on" : "bar off"); }
  void PlayBGM(const std::string& name) override { Log("bgm " + name); }
  void PlaySE(const std::string& name) override { Log("se " + name); }
  void Delay(float seconds, std::function<void()> action) override {
    // Tenths of a second, cut off and not rounded: 1.5 is logged as "delay 15/10" and 0.25 as
    // "delay 2/10".
    Log("delay " + std::to_string(static_cast<int>(seconds * 10)) + "/10");
    Keep(std::move(action));
  }
  void AskYesNo(const std::string& message, std::function<void(bool)> answer) override {
    Log("ask " + message);
    // Bypasses Keep, so even with immediate set the question stays open until the test picks a
    // reply through Answer.
    answers.push_back(std::move(answer));
  }
  void InnRest(int price, int stayMinutes, bool isSleep) override {
    Log((isSleep ? "sleep " : "rest ") + std::to_string(price) + " " + std::to_string(stayMinutes));
  }
  void WarpToTown() override { Log("warp"); }
  void OpenServiceWindow(ServiceWindow window, const std::string& ids, bool isHalfPrice) override {
    // Indexed by the enumerator's value, so the names have to stand in the order of ServiceWindow.
    static const char* names[] = {"weapon shop", "weapon sell", "weapon powerup", "weapon store", "storage",
                                  "item shop", "item sell"};
    Log(std::string("window ") + names[static_cast<int>(window)] + (ids.empty() ? "" : " " + ids) +
        (isHalfPrice ? " half" : ""));
  }
  void SetEnableBottomEquipOnly() override { Log("bar equip only"); }
  void ShowOk(const std::string& message, std::function<void()> closed) override {
    Log("ok " + message);
    // An empty function would throw when run, so a message without a follow-up adds nothing to
    // pending and needs no Finish.
    if (closed) Keep(std::move(closed));
  }
  void FadeScreenOver(bool cover, float seconds, std::function<void()> action) override {
    Log(std::string(cover ? "cover " : "uncover ") + std::to_string(static_cast<int>(seconds * 10)) + "/10");
    Keep(std::move(action));
  }
  void SetInputDisable(bool isDisable) override { Log(isDisable ? "input off" : "input on"); }
  void ClearMessage() override { Log("clear message"); }
  void RestartBGM() override { Log("bgm again"); }
  void StartEnding() override { Log("ending"); }
  bool StartScenarioBattle(int dungeonId, int monsterId) override {
    Log("battle " + std::to_string(dungeonId) + " " + std::to_string(monsterId));
    return battleStarts;
  }

  bool battleStarts = true;  // what StartScenarioBattle answers

  // Runs the oldest kept callback.
  void Finish() {
    if (pending.empty()) return;
    // Taken out of the queue before it runs, because the action may keep further callbacks; the
    // growing vector could then move its elements while one of them is executing. Answer does the
    // same.
    auto action = std::move(pending.front());
    pending.erase(pending.begin());
    action();
  }
  void Answer(bool yes) {
    if (answers.empty()) return;
    auto answer = std::move(answers.front());
    answers.erase(answers.begin());
    answer(yes);
  }
  // The events since the last call.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  // Keep reads this at the moment of the call, so setting it later does not release callbacks
  // already waiting in pending.
  bool immediate = false;
  std::vector<std::string> events;
  std::vector<std::function<void()>> pending;
  std::vector<std::function<void(bool)>> answers;

 private:
  void Log(std::string event) { events.push_back(std::move(event)); }
  void Keep(std::function<void()> action) {
    if (immediate) {
      action();
    } else {
      pending.push_back(std::move(action));
    }
  }
};
