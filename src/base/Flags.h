/*
 * Keeps a set of enumeration members as bits in one integer. `Bit` turns a member into its mask,
 * and the set operations work on whole masks. A single member converts to a set, so calls that
 * take a set also accept one member.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace kestrin {

/// A set of the members of an enumeration, each of which is a bit number.
///
///     enum TKnobOption { koRuler, koEndless };
///     TFlags<TKnobOption> options = {koRuler};
template <class TEnum, class TBits = uint32_t>
class TFlags {
public:
    constexpr TFlags() = default;
    constexpr TFlags(TEnum member) : FBits(Bit(member)) {}
    constexpr TFlags(std::initializer_list<TEnum> members) {
        for (const TEnum member : members) FBits |= Bit(member);
    }

    /// The set as it is stored in files and settings.
    static constexpr TFlags FromBits(TBits bits) {
        TFlags flags;
        // Bits that stand for no member are kept as they are, so a stored value comes back
        // unchanged from `Bits`.
        flags.FBits = bits;
        return flags;
    }
    constexpr TBits Bits() const { return FBits; }

    constexpr bool Has(TEnum member) const { return (FBits & Bit(member)) != 0; }
    // For an empty `others` this is false, whereas `HasAll` is true.
    constexpr bool HasAny(TFlags others) const { return (FBits & others.FBits) != 0; }
    constexpr bool HasAll(TFlags others) const { return (FBits & others.FBits) == others.FBits; }
    constexpr bool IsEmpty() const { return FBits == 0; }

    constexpr void Include(TFlags others) { FBits |= others.FBits; }
    // The `~` widens a narrow `TBits` to int, hence the cast back.
    constexpr void Exclude(TFlags others) { FBits &= static_cast<TBits>(~others.FBits); }
    constexpr void Set(TFlags others, bool on) { on ? Include(others) : Exclude(others); }

    // Returns a changed copy and leaves this set alone, unlike `Set`.
    constexpr TFlags With(TFlags others, bool on = true) const {
        TFlags result = *this;
        result.Set(others, on);
        return result;
    }
    constexpr TFlags Without(TFlags others) const { return With(others, false); }

    friend constexpr TFlags operator|(TFlags a, TFlags b) { return FromBits(a.FBits | b.FBits); }
    friend constexpr TFlags operator&(TFlags a, TFlags b) { return FromBits(a.FBits & b.FBits); }
    friend constexpr TFlags operator^(TFlags a, TFlags b) { return FromBits(a.FBits ^ b.FBits); }
    friend constexpr bool operator==(TFlags, TFlags) = default;

private:
    // The member's value must be from 0 to below the width of `TBits`: value 3 gives 8. The 1 is a
    // `TBits`, so a 64-bit set can shift beyond bit 31.
    static constexpr TBits Bit(TEnum member) { return static_cast<TBits>(TBits{1} << static_cast<int>(member)); }

    TBits FBits = 0;
};

} // namespace kestrin
