#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Corvane/rtf/RtfContext.h"

// What holds within one group of a document. An inner group starts with a copy.
class RtfState {
public:
    explicit RtfState(RtfContext& context) : context_(&context) {}

    RtfDestination GetDestination() const { return destination_; }
    void SetDestination(RtfDestination destination);
    // Call when a group closes whose destination is not that of the group around it.
    void EndDestination();

    // Returns how many bytes of binary data follow the word.
    uint32_t DoControlWord(std::string_view word, const Chaine& parameter);

    // Hands text in the document's character set to the destination.
    void Output(Chaine text);
    void OutputChar(char c) { Output(Chaine(c, 1)); }

private:
    enum class Charset : int32_t { Ansi, Oem, Mac, Other };

    bool DoDestinationWord(std::string_view word);
    bool DoCharacterWord(std::string_view word, const Chaine& parameter);
    void DoLayoutWord(std::string_view word, const Chaine& parameter);

    RtfDestination destination_ = RtfDestination::Body;
    RtfDestination returnDestination_ = RtfDestination::Body;
    Charset charset_ = Charset::Ansi;
    RtfContext* context_;
    bool capitals_ = false;
};

// The states of the groups around the current one.
class RtfStateStack {
public:
    explicit RtfStateStack(RtfContext& context) : context_(context) {}

    size_t Count() const { return states_.size(); }
    const RtfState& Top() const { return states_.back(); }

    void Push(const RtfState& state) { states_.push_back(state); }
    // An empty stack gives the default state.
    RtfState Pop();
    void Drop();

private:
    RtfContext& context_;
    std::vector<RtfState> states_;
};
