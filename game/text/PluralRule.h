#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The plural rule of a catalogue's "Plural-Forms:" header line ("nplurals=2; plural=(n != 1);"): how many forms
/// a translated text has and which one a count takes. Written in C's arithmetic on unsigned numbers, as gettext
/// reads it.
class PluralRule
{
public:
    /// The rule of a catalogue header, or false with why when it is not one gettext can use safely. A header
    /// without a plural rule gives the English one (two forms, the first for 1).
    bool readHeader(const std::string& header, std::string& why);

    int forms() const { return formCount; }
    /// The form for count n, or -1 when the rule divides by zero for it.
    long formFor(std::uint64_t n) const;

private:
    enum class Op
    {
        number,
        n,
        logicalNot,
        multiply,
        divide,
        remainder,
        add,
        subtract,
        less,
        greater,
        lessOrEqual,
        greaterOrEqual,
        equal,
        notEqual,
        logicalAnd,
        logicalOr,
        choice,
    };
    /// One operation of the expression; its operands are earlier nodes.
    struct Node
    {
        Op op;
        std::uint64_t value; ///< of a number
        int operands[3];
    };
    class Parser;

    bool readExpression(const std::string& text, std::string& why);
    bool evaluate(int node, std::uint64_t n, std::uint64_t& result) const;
    bool holdsForEveryCount(std::string& why) const;

    int formCount = 2;
    std::vector<Node> nodes;
    int root = -1;
};
