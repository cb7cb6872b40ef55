#pragma once
// The one way user-facing messages are told: the front end registers the presenter of its
// message box (SystemPromptLayer) and every prompt dialog, whoever opens it, reports its text
// with logPromptShown, which writes "prompt: TEXT" to the log so that UI scripts and their tests
// see what the user was told. Main thread only.
#include <string>

class PromptPresenter {
public:
    virtual ~PromptPresenter() = default;
    // Opens the message box with the text (and reports it with logPromptShown).
    virtual void showPrompt(const std::string& text) = 0;
};

// Null unregisters; the presenter unregisters itself before it goes away.
void setPromptPresenter(PromptPresenter* presenter);
PromptPresenter* getPromptPresenter();

// Shows the text in the registered message box; without one it is only logged as a prompt.
void showSystemPrompt(const std::string& text);

// Called by every prompt dialog when it opens.
void logPromptShown(const std::string& text);
