/*
 * Turns the plural expression of a catalogue header into a vector of nodes and evaluates it for a
 * count. readHeader finds the number of forms and the expression, Parser descends through the
 * precedence levels and appends nodes to the rule's own vector, and holdsForEveryCount tries the
 * result on sample counts. Operands are stored before the node that uses them, so a rule read
 * successfully has its root last, and evaluate recurses from there to earlier indices. Failure
 * travels as -1 through the parser and as false through evaluate.
 */
#include "game/text/PluralRule.h"

#include <cctype>
#include <limits>

namespace {

/// More forms than any language has: a count this large is a damaged header.
constexpr unsigned long mostForms = 64;
/// Longer than any language's rule needs; it also keeps the evaluation's recursion shallow.
constexpr std::size_t mostNodes = 256;
// Bounds the parser's recursion, which brackets, ! and the branches of ?: deepen before any node
// is added, so that mostNodes alone would not stop it.
constexpr int deepestNesting = 64;

/// The counts a rule is tried on: every small one, and the large ones where unsigned arithmetic wraps.
std::vector<std::uint64_t> triedCounts()
{
    std::vector<std::uint64_t> counts;
    for (std::uint64_t n = 0; n <= 1000; ++n) {
        counts.push_back(n);
    }
    for (std::uint64_t n = 10000; n <= 10000000000000000000u; n *= 10) {
        counts.push_back(n);
    }
    // The ends of the signed and unsigned 32-bit and 64-bit ranges, and the first value past 32
    // bits.
    for (const std::uint64_t n :
         {std::uint64_t{0x7fffffff}, std::uint64_t{0xffffffff}, std::uint64_t{0x100000000},
          std::uint64_t{std::numeric_limits<std::int64_t>::max()}, std::numeric_limits<std::uint64_t>::max()}) {
        counts.push_back(n);
    }
    return counts;
}

} // namespace

/// Reads an expression by precedence, loosest first: ?:, ||, &&, == !=, < > <= >=, + -, * / %, !.
class PluralRule::Parser
{
public:
    // Keeps references only: text must outlive the parser, and the nodes go straight into the
    // caller's vector.
    Parser(const std::string& text, std::vector<Node>& nodes) : text(text), nodes(nodes) {}

    /// The root node of the whole expression, or -1 with why.
    int parse(std::string& why)
    {
        const int root = choice(0);
        skipSpaces();
        // A complete expression may be followed only by spaces and the end, so "n 1" is refused at
        // the 1.
        if (root >= 0 && !atEnd()) {
            fail("unexpected \"" + std::string(1, text[at]) + "\"");
        }
        why = problem;
        // Tests problem and not root, because text left over after a valid expression fails while
        // root is still a valid index.
        return problem.empty() ? root : -1;
    }

private:
    const std::string& text;
    std::vector<Node>& nodes;
    std::size_t at = 0;
    std::string problem;

    // Keeps the first problem, found where the parser stood at that moment; later ones only follow
    // from it. The -1 lets callers return the call directly.
    int fail(const std::string& what)
    {
        if (problem.empty()) {
            problem = what + " at character " + std::to_string(at + 1) + " of the plural rule";
        }
        return -1;
    }
    // A semicolon or line break ends the rule as the end of the text does, so whatever follows in
    // the header is ignored.
    bool atEnd() const { return at >= text.size() || text[at] == ';' || text[at] == '\n'; }
    void skipSpaces()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
    }
    // Skips spaces in any case but moves past the token only when it matches, so callers can try
    // one token after another. at never exceeds text.size(), which compare requires.
    bool take(const char* token)
    {
        skipSpaces();
        if (text.compare(at, std::char_traits<char>::length(token), token) != 0) {
            return false;
        }
        at += std::char_traits<char>::length(token);
        return true;
    }
    // Returns the new node's index. Nodes refer to each other by index because the vector may move
    // its contents as it grows; unused operands stay -1.
    int add(Op op, std::uint64_t value, int a = -1, int b = -1, int c = -1)
    {
        if (nodes.size() >= mostNodes) {
            return fail("too long a rule");
        }
        nodes.push_back({op, value, {a, b, c}});
        return static_cast<int>(nodes.size()) - 1;
    }
    // An operand of -1 has already recorded its problem, so it is only passed on.
    int binary(Op op, int left, int right) { return left < 0 || right < 0 ? -1 : add(op, 0, left, right); }

    int choice(int depth)
    {
        if (depth > deepestNesting) {
            return fail("too deeply nested a rule");
        }
        const int condition = binaryLevel(0, depth);
        if (condition < 0 || !take("?")) {
            return condition;
        }
        const int then = choice(depth + 1);
        if (then < 0) {
            return -1;
        }
        if (!take(":")) {
            return fail("\":\" missing");
        }
        // Reading a whole choice here groups ?: to the right: in "n == 1 ? 0 : n == 2 ? 1 : 2" the
        // second condition is tried only when the first is false.
        const int otherwise = choice(depth + 1);
        return otherwise < 0 ? -1 : add(Op::choice, 0, condition, then, otherwise);
    }
    struct Operator
    {
        const char* token;
        Op op;
    };
    /// The binary operators, loosest first; within a level the longer tokens first, so that "<=" is not read as
    /// "<".
    static const std::vector<std::vector<Operator>>& levels()
    {
        static const std::vector<std::vector<Operator>> all = {
            {{"||", Op::logicalOr}},
            {{"&&", Op::logicalAnd}},
            {{"==", Op::equal}, {"!=", Op::notEqual}},
            {{"<=", Op::lessOrEqual}, {">=", Op::greaterOrEqual}, {"<", Op::less}, {">", Op::greater}},
            {{"+", Op::add}, {"-", Op::subtract}},
            {{"*", Op::multiply}, {"/", Op::divide}, {"%", Op::remainder}},
        };
        return all;
    }
    // The pointer stays valid after the call, since levels returns a static table.
    const Operator* takeOperator(std::size_t level)
    {
        for (const Operator& candidate : levels()[level]) {
            if (take(candidate.token)) {
                return &candidate;
            }
        }
        return nullptr;
    }
    /// Operands joined by the operators of one level, left to right.
    int binaryLevel(std::size_t level, int depth)
    {
        // Past the tightest binary level only !, brackets, n and numbers remain.
        if (level == levels().size()) {
            return unary(depth);
        }
        int left = binaryLevel(level + 1, depth);
        // Each result becomes the left operand of the next operator, so 10 - 3 - 2 is (10 - 3) - 2
        // = 5. The loop also ends when an operand fails and left becomes -1.
        while (left >= 0) {
            const Operator* joined = takeOperator(level);
            if (joined == nullptr) {
                break;
            }
            left = binary(joined->op, left, binaryLevel(level + 1, depth));
        }
        return left;
    }
    int unary(int depth)
    {
        if (depth > deepestNesting) {
            return fail("too deeply nested a rule");
        }
        if (take("!")) {
            // The operand is another unary and not a whole expression, so "!n == 0" reads as (!n)
            // == 0.
            const int operand = unary(depth + 1);
            return operand < 0 ? -1 : add(Op::logicalNot, 0, operand);
        }
        return primary(depth);
    }
    int primary(int depth)
    {
        skipSpaces();
        if (take("(")) {
            // Brackets start again at the loosest level, one nesting deeper.
            const int inner = choice(depth + 1);
            if (inner >= 0 && !take(")")) {
                return fail("\")\" missing");
            }
            return inner;
        }
        if (take("n")) {
            return add(Op::n, 0);
        }
        if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            return number();
        }
        return atEnd() ? fail("a value missing") : fail("unexpected \"" + std::string(1, text[at]) + "\"");
    }
    int number()
    {
        std::uint64_t value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            const auto digit = static_cast<std::uint64_t>(text[at] - '0');
            // Tested before multiplying, so the value cannot wrap: after 1844674407370955161 a
            // digit 5 still gives the largest 64-bit number, while a 6 is refused.
            if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
                return fail("too large a number");
            }
            value = value * 10 + digit;
            ++at;
        }
        return add(Op::number, value);
    }
};

bool PluralRule::readHeader(const std::string& header, std::string& why)
{
    // Clears an earlier rule; with root at -1, formFor gives -1 until an expression has been read.
    formCount = 2;
    nodes.clear();
    root = -1;
    // gettext looks for both anywhere in the header; with either missing it uses the English rule.
    const std::size_t plural = header.find("plural=");
    // The two searches do not hit each other's key, because "nplurals=" has an s before the equals
    // sign.
    const std::size_t count = header.find("nplurals=");
    if (plural == std::string::npos || count == std::string::npos) {
        // Gives form 0 for 1 and form 1 for every other count, which fits the two forms set above,
        // so no trial is needed.
        return readExpression("n != 1", why);
    }
    std::size_t digits = count + 9;
    while (digits < header.size() && (header[digits] == ' ' || header[digits] == '\t')) {
        ++digits;
    }
    std::size_t end = digits;
    unsigned long forms = 0;
    // Stops as soon as the number passes mostForms, so a long run of digits cannot overflow: 9999
    // is left at 99 and refused below.
    while (end < header.size() && std::isdigit(static_cast<unsigned char>(header[end])) && forms <= mostForms) {
        forms = forms * 10 + static_cast<unsigned long>(header[end] - '0');
        ++end;
    }
    if (end == digits || forms < 1 || forms > mostForms) {
        why = "the plural header's nplurals is not a number from 1 to " + std::to_string(mostForms);
        return false;
    }
    formCount = static_cast<int>(forms);
    // 7 is the length of "plural=". Without a line break find gives npos, and the huge length that
    // results makes substr take the rest of the header.
    return readExpression(header.substr(plural + 7, header.find('\n', plural) - plural - 7), why) &&
           holdsForEveryCount(why);
}

// After a failure nodes may hold part of an expression, but the negative root keeps formFor away
// from it.
bool PluralRule::readExpression(const std::string& text, std::string& why)
{
    Parser parser(text, nodes);
    std::string problem;
    root = parser.parse(problem);
    if (root < 0) {
        why = "the plural header cannot be read: " + problem;
        return false;
    }
    return true;
}

// Forms are numbered from 0, so a result must be below formCount. With two forms the rule "n"
// passes for 0 and 1 and is refused at 2.
bool PluralRule::holdsForEveryCount(std::string& why) const
{
    for (const std::uint64_t n : triedCounts()) {
        const long form = formFor(n);
        if (form < 0) {
            why = "the plural rule divides by zero for " + std::to_string(n);
            return false;
        }
        if (form >= formCount) {
            why = "the plural rule gives form " + std::to_string(form) + " for " + std::to_string(n) + ", of " +
                  std::to_string(formCount);
            return false;
        }
    }
    return true;
}

long PluralRule::formFor(std::uint64_t n) const
{
    std::uint64_t result = 0;
    if (root < 0 || !evaluate(root, n, result)) {
        return -1;
    }
    // A result too large for long is capped and not converted, so it cannot turn negative and pass
    // for a division by zero. "n - 1" gives 2^64 - 1 for 0, which is capped and then refused as
    // too high a form.
    return result > static_cast<std::uint64_t>(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max()
                                                                                 : static_cast<long>(result);
}

// result is meaningful only when this returns true; false means a division by zero in a part that
// was evaluated.
bool PluralRule::evaluate(int index, std::uint64_t n, std::uint64_t& result) const
{
    const Node& node = nodes[static_cast<std::size_t>(index)];
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    switch (node.op) {
    case Op::number:
        result = node.value;
        return true;
    case Op::n:
        result = n;
        return true;
    case Op::logicalNot:
        if (!evaluate(node.operands[0], n, a)) {
            return false;
        }
        result = a == 0;
        return true;
    case Op::choice:
        // Only the branch taken is evaluated, as gettext does: the other may divide by zero harmlessly.
        return evaluate(node.operands[0], n, a) && evaluate(node.operands[a != 0 ? 1 : 2], n, result);
    case Op::logicalAnd:
    case Op::logicalOr:
        if (!evaluate(node.operands[0], n, a)) {
            return false;
        }
        // True when the left side settles the matter: 0 for &&, anything else for ||. The right
        // side is then left alone, as in C, so "n != 0 && 10 / n" does not divide for 0.
        if ((node.op == Op::logicalAnd) == (a == 0)) {
            result = a != 0;
            return true;
        }
        if (!evaluate(node.operands[1], n, b)) {
            return false;
        }
        result = b != 0;
        return true;
    default:
        break;
    }
    // The operators left all need both operands, so these are evaluated once here for the switch
    // below.
    if (!evaluate(node.operands[0], n, a) || !evaluate(node.operands[1], n, b)) {
        return false;
    }
    switch (node.op) {
    case Op::multiply:
        result = a * b;
        return true;
    case Op::divide:
    case Op::remainder:
        if (b == 0) {
            return false;
        }
        result = node.op == Op::divide ? a / b : a % b;
        return true;
    case Op::add:
        result = a + b;
        return true;
    case Op::subtract:
        // Unsigned, so it wraps below zero: 0 - 1 is 18446744073709551615, and "n - 1 < 5" is
        // false for 0.
        result = a - b;
        return true;
    case Op::less:
        result = a < b;
        return true;
    case Op::greater:
        result = a > b;
        return true;
    case Op::lessOrEqual:
        result = a <= b;
        return true;
    case Op::greaterOrEqual:
        result = a >= b;
        return true;
    case Op::equal:
        result = a == b;
        return true;
    default: // Op::notEqual: every other operation is dealt with above
        result = a != b;
        return true;
    }
}
