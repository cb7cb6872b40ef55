/*
 * Holds the single registered presenter as a plain pointer that it does not own. With a presenter
 * set, showSystemPrompt leaves the logging to showPrompt, so that a prompt is not logged twice.
 */
#include "app/Prompts.h"

#include "engine/core/Log.h"

namespace {

PromptPresenter*& registeredPresenter() {
    static PromptPresenter* presenter = nullptr;
    return presenter;
}

}  // namespace

void setPromptPresenter(PromptPresenter* presenter) { registeredPresenter() = presenter; }

PromptPresenter* getPromptPresenter() { return registeredPresenter(); }

void showSystemPrompt(const std::string& text) {
    if (PromptPresenter* presenter = registeredPresenter()) {
        presenter->showPrompt(text);
        return;
    }
    logPromptShown(text);
}

void logPromptShown(const std::string& text) { engine::logLine(engine::LogLevel::Info, "prompt: " + text); }
