/*
 * Stands in for Prompts in tests. Each method returns an answer that a test placed beforehand in a
 * public field. Most methods also append their arguments to lists, which a test reads afterwards
 * to see what the program asked and in what order.
 */
#pragma once
// Answers the program's questions in tests, and remembers what was asked.

#include <functional>

#include "interaction/prompts.h"

namespace velmora::test {

class FakePrompts : public Prompts {
 public:
  std::optional<QString> fileToOpen;
  std::optional<QString> fileToSave;
  QList<QStringList> saveFilters;
  QStringList saveSuggestions;
  QStringList messages;
  QStringList inputAnswers;  // taken in order; empty string once used up
  QStringList inputPrompts;
  QStringList inputTitles;
  std::array<QString, 3> findAnswer;
  QStringList findCaptions;
  QStringList findPrompts;
  QStringList findInitialTexts;
  std::vector<NailDetail> nailDetails;

  std::optional<QString> ChooseOpenFile(const QStringList&) override { return fileToOpen; }
  std::optional<QString> ChooseSaveFile(const QStringList& filters,
                                        const QString& suggestedPath) override {
    // Each call adds one entry to each list, so index n of saveFilters and of saveSuggestions
    // describes the same save dialog.
    saveFilters << filters;
    saveSuggestions << suggestedPath;
    return fileToSave;
  }
  void ShowMessage(const QString& text, Icon) override { messages << text; }
  QString InputBox(const QString& prompt, const QString& title) override {
    inputPrompts << prompt;
    inputTitles << title;
    return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
  }
  std::array<QString, 3> FindFields(const QString& caption, const QString& prompt,
                                    const QString& initialText) override {
    findCaptions << caption;
    findPrompts << prompt;
    findInitialTexts << initialText;
    // findAnswer is returned unchanged on every call, unlike inputAnswers, which are used up.
    return findAnswer;
  }
  std::optional<std::size_t> ShowNailDetail(const NailDetail& detail) override {
    nailDetails.push_back(detail);
    // Every call answers with the same nailDetailChoice.
    return nailDetailChoice;
  }
  std::optional<std::size_t> nailDetailChoice;  // the row the user goes to
};

}  // namespace velmora::test
