#pragma once

#include <QString>

namespace dom { class ComError; }
class DTDParseException;
class HVXException;

// Static helpers of the utility library. Members live in one source file per concern.
class HVUtil
{
public:
    // Error translation. Each overload throws a fresh HVXException and never returns.
    //
    // The library's contract: loaders, validators, generators, database functions, the tree
    // walk, the tree label rename and the element builders' attribute step are the "catching"
    // group. Each wraps its whole body in one try with four handlers, in this order:
    //   catch (const DTDParseException &e) { HVUtil::ThrowAgain(e); }
    //   catch (const dom::ComError &e)      { HVUtil::ThrowAgain(e); }
    //   catch (const HVXException &e)       { HVUtil::ThrowAgain(e); }
    //   catch (...)                         { HVUtil::ThrowAgain(); }
    // so only HVXException leaves them. Everything else (lookups, XPath selection, element
    // builders' naming step, tree-control members, every HVUtil function) lets dom::ComError
    // pass to the caller unchanged. LEXARA_CATCH_AND_RETHROW below is that handler block.
    [[noreturn]] static void ThrowAgain(const dom::ComError &error);
    [[noreturn]] static void ThrowAgain(const DTDParseException &error);
    [[noreturn]] static void ThrowAgain(const HVXException &error);
    [[noreturn]] static void ThrowAgain();

    // The text the ComError overload throws; shared with the command handlers' message boxes.
    static QString ComErrorText(const dom::ComError &error);
};

#define LEXARA_CATCH_AND_RETHROW                                                                   \
    catch (const DTDParseException &e) { HVUtil::ThrowAgain(e); }                                  \
    catch (const dom::ComError &e) { HVUtil::ThrowAgain(e); }                                      \
    catch (const HVXException &e) { HVUtil::ThrowAgain(e); }                                       \
    catch (...) { HVUtil::ThrowAgain(); }
