// The JavaScript half of utf8proc_browser.cpp: normal forms, case folding,
// general categories and the default-ignorable property, from the browser's
// own Unicode tables (a library of the maker page's program, --js-library).
mergeInto(LibraryManager.library, {
  $kestraUnicode: {
    mapped: null,     // the text of the last kestra_map_text, until copied
    categories: null,  // one regular expression per category, in utf8proc's order
    ignorable: null    // the regular expression of Default_Ignorable_Code_Point
  },

  // The text in the normal form of utf8proc's options (COMPAT 4, DECOMPOSE
  // 16, CASEFOLD 1024, STRIPMARK 8192: the marks of the decomposed text
  // removed), kept until kestra_copy_mapped; returns its length in bytes of
  // UTF-8.
  kestra_map_text__deps: ['$kestraUnicode'],
  kestra_map_text: function(text, length, options) {
    let t = UTF8ToString(text, length);
    if (options & 1024) t = t.normalize('NFKC').toUpperCase().toLowerCase();
    const compat = (options & 4) !== 0;
    if (options & 16) {
      t = t.normalize(compat ? 'NFKD' : 'NFD');
      if (options & 8192) t = t.replace(new RegExp('\\p{M}', 'gu'), '');
    } else {
      t = t.normalize(compat ? 'NFKC' : 'NFC');
    }
    kestraUnicode.mapped = t;
    return lengthBytesUTF8(t);
  },

  kestra_copy_mapped__deps: ['$kestraUnicode'],
  kestra_copy_mapped: function(out, room) {
    stringToUTF8(kestraUnicode.mapped, out, room);
    kestraUnicode.mapped = null;
  },

  // The category's place in utf8proc's order (0 unassigned).
  kestra_category_of__deps: ['$kestraUnicode'],
  kestra_category_of: function(c) {
    if (kestraUnicode.categories === null) {
      const names = ['Cn', 'Lu', 'Ll', 'Lt', 'Lm', 'Lo', 'Mn', 'Mc', 'Me', 'Nd', 'Nl', 'No', 'Pc',
                     'Pd', 'Ps', 'Pe', 'Pi', 'Pf', 'Po', 'Sm', 'Sc', 'Sk', 'So', 'Zs', 'Zl', 'Zp',
                     'Cc', 'Cf', 'Cs', 'Co'];
      kestraUnicode.categories =
          names.map((name) => new RegExp('^\\p{General_Category=' + name + '}$', 'u'));
    }
    // A lone surrogate is not a character of a string.
    if (c >= 0xD800 && c <= 0xDFFF) return 28;
    const s = String.fromCodePoint(c);
    for (let k = 1; k < kestraUnicode.categories.length; ++k) {
      if (kestraUnicode.categories[k].test(s)) return k;
    }
    return 0;
  },

  kestra_is_ignorable__deps: ['$kestraUnicode'],
  kestra_is_ignorable: function(c) {
    if (c >= 0xD800 && c <= 0xDFFF) return 0;
    if (kestraUnicode.ignorable === null) {
      kestraUnicode.ignorable = new RegExp('^\\p{Default_Ignorable_Code_Point}$', 'u');
    }
    return kestraUnicode.ignorable.test(String.fromCodePoint(c)) ? 1 : 0;
  },
});
