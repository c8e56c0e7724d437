#include "richtext/model/RPLineBreak.h"

#include <algorithm>
#include <array>

#include "platform/base/GraphemeClusters.h"

namespace {

struct TClassRange {
  WideChar First;
  WideChar Last;
  TRPLineBreakClass Class;
};

// Every code unit outside these ranges is AL. Sorted, without overlaps.
constexpr TClassRange ClassRanges[] = {
    {0x0000, 0x0008, lbCM}, {0x0009, 0x0009, lbBA}, {0x000B, 0x000B, lbCM}, {0x000E, 0x001F, lbCM},
    {0x0021, 0x0021, lbEX}, {0x0022, 0x0022, lbQU}, {0x0024, 0x0024, lbPR}, {0x0025, 0x0025, lbPO},
    {0x0027, 0x0027, lbQU}, {0x0028, 0x0028, lbOP}, {0x0029, 0x0029, lbCL}, {0x002B, 0x002B, lbPR},
    {0x002C, 0x002C, lbIS}, {0x002D, 0x002D, lbHY}, {0x002E, 0x002E, lbIS}, {0x002F, 0x002F, lbSY},
    {0x0030, 0x0039, lbNU}, {0x003A, 0x003B, lbIS}, {0x003F, 0x003F, lbEX}, {0x005B, 0x005B, lbOP},
    {0x005C, 0x005C, lbPR}, {0x005D, 0x005D, lbCL}, {0x007B, 0x007B, lbOP}, {0x007C, 0x007C, lbBA},
    {0x007D, 0x007D, lbCL}, {0x007F, 0x009F, lbCM}, {0x00A0, 0x00A0, lbGL}, {0x00A2, 0x00A2, lbPO},
    {0x00A3, 0x00A5, lbPR}, {0x00AB, 0x00AB, lbQU}, {0x00AD, 0x00AD, lbBA}, {0x00B0, 0x00B0, lbPO},
    {0x00B1, 0x00B1, lbPR}, {0x00B4, 0x00B4, lbBB}, {0x00BB, 0x00BB, lbQU}, {0x02C8, 0x02C8, lbBB},
    {0x02CC, 0x02CC, lbBB}, {0x0300, 0x034F, lbCM}, {0x0360, 0x036F, lbCM}, {0x0483, 0x0486, lbCM},
    {0x0488, 0x0489, lbCM}, {0x0589, 0x0589, lbIS}, {0x058A, 0x058A, lbBA}, {0x0591, 0x05A1, lbCM},
    {0x05A3, 0x05B9, lbCM}, {0x05BB, 0x05BD, lbCM}, {0x05BF, 0x05BF, lbCM}, {0x05C1, 0x05C2, lbCM},
    {0x05C4, 0x05C4, lbCM}, {0x064B, 0x0655, lbCM}, {0x0660, 0x0669, lbNU}, {0x0670, 0x0670, lbCM},
    {0x06D6, 0x06E4, lbCM}, {0x06E7, 0x06E8, lbCM}, {0x06EA, 0x06ED, lbCM}, {0x06F0, 0x06F9, lbNU},
    {0x070F, 0x070F, lbCM}, {0x0711, 0x0711, lbCM}, {0x0730, 0x074A, lbCM}, {0x07A6, 0x07B0, lbCM},
    {0x0901, 0x0903, lbCM}, {0x093C, 0x093C, lbCM}, {0x093E, 0x094D, lbCM}, {0x0951, 0x0954, lbCM},
    {0x0962, 0x0963, lbCM}, {0x0966, 0x096F, lbNU}, {0x0981, 0x0983, lbCM}, {0x09BC, 0x09BC, lbCM},
    {0x09BE, 0x09C4, lbCM}, {0x09C7, 0x09C8, lbCM}, {0x09CB, 0x09CD, lbCM}, {0x09D7, 0x09D7, lbCM},
    {0x09E2, 0x09E3, lbCM}, {0x09E6, 0x09EF, lbNU}, {0x09F2, 0x09F3, lbPR}, {0x0A02, 0x0A02, lbCM},
    {0x0A3C, 0x0A3C, lbCM}, {0x0A3E, 0x0A42, lbCM}, {0x0A47, 0x0A48, lbCM}, {0x0A4B, 0x0A4D, lbCM},
    {0x0A66, 0x0A6F, lbNU}, {0x0A70, 0x0A71, lbCM}, {0x0A81, 0x0A83, lbCM}, {0x0ABC, 0x0ABC, lbCM},
    {0x0ABE, 0x0AC5, lbCM}, {0x0AC7, 0x0AC9, lbCM}, {0x0ACB, 0x0ACD, lbCM}, {0x0AE6, 0x0AEF, lbNU},
    {0x0B01, 0x0B03, lbCM}, {0x0B3C, 0x0B3C, lbCM}, {0x0B3E, 0x0B43, lbCM}, {0x0B47, 0x0B48, lbCM},
    {0x0B4B, 0x0B4D, lbCM}, {0x0B56, 0x0B57, lbCM}, {0x0B66, 0x0B6F, lbNU}, {0x0B82, 0x0B82, lbCM},
    {0x0BBE, 0x0BC2, lbCM}, {0x0BC6, 0x0BC8, lbCM}, {0x0BCA, 0x0BCD, lbCM}, {0x0BD7, 0x0BD7, lbCM},
    {0x0BE7, 0x0BEF, lbNU}, {0x0C01, 0x0C03, lbCM}, {0x0C3E, 0x0C44, lbCM}, {0x0C46, 0x0C48, lbCM},
    {0x0C4A, 0x0C4D, lbCM}, {0x0C55, 0x0C56, lbCM}, {0x0C66, 0x0C6F, lbNU}, {0x0C82, 0x0C83, lbCM},
    {0x0CBE, 0x0CC4, lbCM}, {0x0CC6, 0x0CC8, lbCM}, {0x0CCA, 0x0CCD, lbCM}, {0x0CD5, 0x0CD6, lbCM},
    {0x0CE6, 0x0CEF, lbNU}, {0x0D02, 0x0D03, lbCM}, {0x0D3E, 0x0D43, lbCM}, {0x0D46, 0x0D48, lbCM},
    {0x0D4A, 0x0D4D, lbCM}, {0x0D57, 0x0D57, lbCM}, {0x0D66, 0x0D6F, lbNU}, {0x0D82, 0x0D83, lbCM},
    {0x0DCA, 0x0DCA, lbCM}, {0x0DCF, 0x0DD4, lbCM}, {0x0DD6, 0x0DD6, lbCM}, {0x0DD8, 0x0DDF, lbCM},
    {0x0DF2, 0x0DF3, lbCM}, {0x0E31, 0x0E31, lbCM}, {0x0E34, 0x0E3A, lbCM}, {0x0E3F, 0x0E3F, lbPR},
    {0x0E47, 0x0E4E, lbCM}, {0x0E50, 0x0E59, lbNU}, {0x0E5A, 0x0E5B, lbNS}, {0x0EB1, 0x0EB1, lbCM},
    {0x0EB4, 0x0EB9, lbCM}, {0x0EBB, 0x0EBC, lbCM}, {0x0EC8, 0x0ECD, lbCM}, {0x0ED0, 0x0ED9, lbNU},
    {0x0F0B, 0x0F0B, lbBA}, {0x0F0C, 0x0F0C, lbGL}, {0x0F18, 0x0F19, lbCM}, {0x0F20, 0x0F29, lbNU},
    {0x0F35, 0x0F35, lbCM}, {0x0F37, 0x0F37, lbCM}, {0x0F39, 0x0F39, lbCM}, {0x0F3A, 0x0F3A, lbOP},
    {0x0F3B, 0x0F3B, lbCL}, {0x0F3C, 0x0F3C, lbOP}, {0x0F3D, 0x0F3D, lbCL}, {0x0F3E, 0x0F3F, lbCM},
    {0x0F71, 0x0F84, lbCM}, {0x0F86, 0x0F87, lbCM}, {0x0F90, 0x0F97, lbCM}, {0x0F99, 0x0FBC, lbCM},
    {0x0FC6, 0x0FC6, lbCM}, {0x102C, 0x1032, lbCM}, {0x1036, 0x1039, lbCM}, {0x1040, 0x1049, lbNU},
    {0x1056, 0x1059, lbCM}, {0x1100, 0x1159, lbID}, {0x115F, 0x115F, lbID}, {0x1160, 0x11A2, lbCM},
    {0x11A8, 0x11F9, lbCM}, {0x1361, 0x1361, lbBA}, {0x1369, 0x1371, lbNU}, {0x1680, 0x1680, lbBA},
    {0x169B, 0x169B, lbOP}, {0x169C, 0x169C, lbCL}, {0x1712, 0x1714, lbCM}, {0x1732, 0x1734, lbCM},
    {0x1752, 0x1753, lbCM}, {0x1772, 0x1773, lbCM}, {0x17B4, 0x17D3, lbCM}, {0x17D4, 0x17D4, lbNS},
    {0x17D5, 0x17D5, lbBA}, {0x17D6, 0x17DA, lbNS}, {0x17DB, 0x17DB, lbPR}, {0x17E0, 0x17E9, lbNU},
    {0x1806, 0x1806, lbBB}, {0x180B, 0x180E, lbCM}, {0x1810, 0x1819, lbNU}, {0x18A9, 0x18A9, lbCM},
    {0x2000, 0x2006, lbBA}, {0x2007, 0x2007, lbGL}, {0x2008, 0x200A, lbBA}, {0x200B, 0x200B, lbZW},
    {0x200C, 0x200F, lbCM}, {0x2010, 0x2010, lbBA}, {0x2011, 0x2011, lbGL}, {0x2012, 0x2013, lbBA},
    {0x2014, 0x2014, lbB2}, {0x2018, 0x2019, lbQU}, {0x201A, 0x201A, lbOP}, {0x201B, 0x201D, lbQU},
    {0x201E, 0x201E, lbOP}, {0x201F, 0x201F, lbQU}, {0x2024, 0x2026, lbIN}, {0x2027, 0x2027, lbBA},
    {0x202A, 0x202E, lbCM}, {0x202F, 0x202F, lbGL}, {0x2030, 0x2037, lbPO}, {0x2039, 0x203A, lbQU},
    {0x203C, 0x203C, lbNS}, {0x2044, 0x2044, lbNS}, {0x2045, 0x2045, lbOP}, {0x2046, 0x2046, lbCL},
    {0x205F, 0x205F, lbBA}, {0x2060, 0x2060, lbGL}, {0x206A, 0x206F, lbCM}, {0x207D, 0x207D, lbOP},
    {0x207E, 0x207E, lbCL}, {0x208D, 0x208D, lbOP}, {0x208E, 0x208E, lbCL}, {0x20A0, 0x20A6, lbPR},
    {0x20A7, 0x20A7, lbPO}, {0x20A8, 0x20B1, lbPR}, {0x20D0, 0x20EA, lbCM}, {0x2103, 0x2103, lbPO},
    {0x2109, 0x2109, lbPO}, {0x2116, 0x2116, lbPR}, {0x2126, 0x2126, lbPO}, {0x2212, 0x2213, lbPR},
    {0x2329, 0x2329, lbOP}, {0x232A, 0x232A, lbCL}, {0x23B4, 0x23B4, lbOP}, {0x23B5, 0x23B5, lbCL},
    {0x23B6, 0x23B6, lbQU}, {0x275B, 0x275E, lbQU}, {0x2762, 0x2763, lbEX}, {0x2768, 0x2768, lbOP},
    {0x2769, 0x2769, lbCL}, {0x276A, 0x276A, lbOP}, {0x276B, 0x276B, lbCL}, {0x276C, 0x276C, lbOP},
    {0x276D, 0x276D, lbCL}, {0x276E, 0x276E, lbOP}, {0x276F, 0x276F, lbCL}, {0x2770, 0x2770, lbOP},
    {0x2771, 0x2771, lbCL}, {0x2772, 0x2772, lbOP}, {0x2773, 0x2773, lbCL}, {0x2774, 0x2774, lbOP},
    {0x2775, 0x2775, lbCL}, {0x27E6, 0x27E6, lbOP}, {0x27E7, 0x27E7, lbCL}, {0x27E8, 0x27E8, lbOP},
    {0x27E9, 0x27E9, lbCL}, {0x27EA, 0x27EA, lbOP}, {0x27EB, 0x27EB, lbCL}, {0x2983, 0x2983, lbOP},
    {0x2984, 0x2984, lbCL}, {0x2985, 0x2985, lbOP}, {0x2986, 0x2986, lbCL}, {0x2987, 0x2987, lbOP},
    {0x2988, 0x2988, lbCL}, {0x2989, 0x2989, lbOP}, {0x298A, 0x298A, lbCL}, {0x298B, 0x298B, lbOP},
    {0x298C, 0x298C, lbCL}, {0x298D, 0x298D, lbOP}, {0x298E, 0x298E, lbCL}, {0x298F, 0x298F, lbOP},
    {0x2990, 0x2990, lbCL}, {0x2991, 0x2991, lbOP}, {0x2992, 0x2992, lbCL}, {0x2993, 0x2993, lbOP},
    {0x2994, 0x2994, lbCL}, {0x2995, 0x2995, lbOP}, {0x2996, 0x2996, lbCL}, {0x2997, 0x2997, lbOP},
    {0x2998, 0x2998, lbCL}, {0x29D8, 0x29D8, lbOP}, {0x29D9, 0x29D9, lbCL}, {0x29DA, 0x29DA, lbOP},
    {0x29DB, 0x29DB, lbCL}, {0x29FC, 0x29FC, lbOP}, {0x29FD, 0x29FD, lbCL}, {0x2E80, 0x2E99, lbID},
    {0x2E9B, 0x2EF3, lbID}, {0x2F00, 0x2FD5, lbID}, {0x2FF0, 0x2FFB, lbID}, {0x3000, 0x3000, lbID},
    {0x3001, 0x3002, lbCL}, {0x3003, 0x3004, lbID}, {0x3005, 0x3005, lbNS}, {0x3006, 0x3007, lbID},
    {0x3008, 0x3008, lbOP}, {0x3009, 0x3009, lbCL}, {0x300A, 0x300A, lbOP}, {0x300B, 0x300B, lbCL},
    {0x300C, 0x300C, lbOP}, {0x300D, 0x300D, lbCL}, {0x300E, 0x300E, lbOP}, {0x300F, 0x300F, lbCL},
    {0x3010, 0x3010, lbOP}, {0x3011, 0x3011, lbCL}, {0x3012, 0x3013, lbID}, {0x3014, 0x3014, lbOP},
    {0x3015, 0x3015, lbCL}, {0x3016, 0x3016, lbOP}, {0x3017, 0x3017, lbCL}, {0x3018, 0x3018, lbOP},
    {0x3019, 0x3019, lbCL}, {0x301A, 0x301A, lbOP}, {0x301B, 0x301B, lbCL}, {0x301C, 0x301C, lbNS},
    {0x301D, 0x301D, lbOP}, {0x301E, 0x301F, lbCL}, {0x3020, 0x3029, lbID}, {0x302A, 0x302F, lbCM},
    {0x3030, 0x303A, lbID}, {0x303B, 0x303C, lbNS}, {0x303D, 0x303F, lbID}, {0x3041, 0x3041, lbNS},
    {0x3042, 0x3042, lbID}, {0x3043, 0x3043, lbNS}, {0x3044, 0x3044, lbID}, {0x3045, 0x3045, lbNS},
    {0x3046, 0x3046, lbID}, {0x3047, 0x3047, lbNS}, {0x3048, 0x3048, lbID}, {0x3049, 0x3049, lbNS},
    {0x304A, 0x3062, lbID}, {0x3063, 0x3063, lbNS}, {0x3064, 0x3082, lbID}, {0x3083, 0x3083, lbNS},
    {0x3084, 0x3084, lbID}, {0x3085, 0x3085, lbNS}, {0x3086, 0x3086, lbID}, {0x3087, 0x3087, lbNS},
    {0x3088, 0x308D, lbID}, {0x308E, 0x308E, lbNS}, {0x308F, 0x3094, lbID}, {0x3095, 0x3096, lbNS},
    {0x3099, 0x309A, lbCM}, {0x309B, 0x309E, lbNS}, {0x309F, 0x309F, lbID}, {0x30A0, 0x30A1, lbNS},
    {0x30A2, 0x30A2, lbID}, {0x30A3, 0x30A3, lbNS}, {0x30A4, 0x30A4, lbID}, {0x30A5, 0x30A5, lbNS},
    {0x30A6, 0x30A6, lbID}, {0x30A7, 0x30A7, lbNS}, {0x30A8, 0x30A8, lbID}, {0x30A9, 0x30A9, lbNS},
    {0x30AA, 0x30C2, lbID}, {0x30C3, 0x30C3, lbNS}, {0x30C4, 0x30E2, lbID}, {0x30E3, 0x30E3, lbNS},
    {0x30E4, 0x30E4, lbID}, {0x30E5, 0x30E5, lbNS}, {0x30E6, 0x30E6, lbID}, {0x30E7, 0x30E7, lbNS},
    {0x30E8, 0x30ED, lbID}, {0x30EE, 0x30EE, lbNS}, {0x30EF, 0x30F4, lbID}, {0x30F5, 0x30F6, lbNS},
    {0x30F7, 0x30FA, lbID}, {0x30FB, 0x30FB, lbNS}, {0x30FC, 0x30FC, lbID}, {0x30FD, 0x30FD, lbNS},
    {0x30FE, 0x30FF, lbID}, {0x3105, 0x312C, lbID}, {0x3131, 0x318E, lbID}, {0x3190, 0x31B7, lbID},
    {0x31F0, 0x31FF, lbNS}, {0x3200, 0x321C, lbID}, {0x3220, 0x3243, lbID}, {0x3251, 0x327B, lbID},
    {0x327F, 0x32CB, lbID}, {0x32D0, 0x32FE, lbID}, {0x3300, 0x3376, lbID}, {0x337B, 0x33DD, lbID},
    {0x33E0, 0x33FE, lbID}, {0x3400, 0x4DB5, lbID}, {0x4E00, 0x9FA5, lbID}, {0xA000, 0xA48C, lbID},
    {0xA490, 0xA4C6, lbID}, {0xAC00, 0xD7A3, lbID}, {0xF900, 0xFA2D, lbID}, {0xFA30, 0xFA6A, lbID},
    {0xFB1E, 0xFB1E, lbCM}, {0xFD3E, 0xFD3E, lbOP}, {0xFD3F, 0xFD3F, lbCL}, {0xFDFC, 0xFDFC, lbPO},
    {0xFE00, 0xFE0F, lbCM}, {0xFE20, 0xFE23, lbCM}, {0xFE30, 0xFE34, lbID}, {0xFE35, 0xFE35, lbOP},
    {0xFE36, 0xFE36, lbCL}, {0xFE37, 0xFE37, lbOP}, {0xFE38, 0xFE38, lbCL}, {0xFE39, 0xFE39, lbOP},
    {0xFE3A, 0xFE3A, lbCL}, {0xFE3B, 0xFE3B, lbOP}, {0xFE3C, 0xFE3C, lbCL}, {0xFE3D, 0xFE3D, lbOP},
    {0xFE3E, 0xFE3E, lbCL}, {0xFE3F, 0xFE3F, lbOP}, {0xFE40, 0xFE40, lbCL}, {0xFE41, 0xFE41, lbOP},
    {0xFE42, 0xFE42, lbCL}, {0xFE43, 0xFE43, lbOP}, {0xFE44, 0xFE44, lbCL}, {0xFE45, 0xFE46, lbID},
    {0xFE49, 0xFE4F, lbID}, {0xFE50, 0xFE50, lbCL}, {0xFE51, 0xFE51, lbID}, {0xFE52, 0xFE52, lbCL},
    {0xFE54, 0xFE55, lbNS}, {0xFE56, 0xFE57, lbEX}, {0xFE58, 0xFE58, lbID}, {0xFE59, 0xFE59, lbOP},
    {0xFE5A, 0xFE5A, lbCL}, {0xFE5B, 0xFE5B, lbOP}, {0xFE5C, 0xFE5C, lbCL}, {0xFE5D, 0xFE5D, lbOP},
    {0xFE5E, 0xFE5E, lbCL}, {0xFE5F, 0xFE66, lbID}, {0xFE68, 0xFE68, lbID}, {0xFE69, 0xFE69, lbPR},
    {0xFE6A, 0xFE6A, lbPO}, {0xFE6B, 0xFE6B, lbID}, {0xFEFF, 0xFEFF, lbGL}, {0xFF01, 0xFF01, lbEX},
    {0xFF02, 0xFF03, lbID}, {0xFF04, 0xFF04, lbPR}, {0xFF05, 0xFF05, lbPO}, {0xFF06, 0xFF07, lbID},
    {0xFF08, 0xFF08, lbOP}, {0xFF09, 0xFF09, lbCL}, {0xFF0A, 0xFF0B, lbID}, {0xFF0C, 0xFF0C, lbCL},
    {0xFF0D, 0xFF0D, lbID}, {0xFF0E, 0xFF0E, lbCL}, {0xFF0F, 0xFF19, lbID}, {0xFF1A, 0xFF1B, lbNS},
    {0xFF1C, 0xFF1E, lbID}, {0xFF1F, 0xFF1F, lbEX}, {0xFF20, 0xFF3A, lbID}, {0xFF3B, 0xFF3B, lbOP},
    {0xFF3C, 0xFF3C, lbID}, {0xFF3D, 0xFF3D, lbCL}, {0xFF3E, 0xFF5A, lbID}, {0xFF5B, 0xFF5B, lbOP},
    {0xFF5C, 0xFF5C, lbID}, {0xFF5D, 0xFF5D, lbCL}, {0xFF5E, 0xFF5E, lbID}, {0xFF5F, 0xFF5F, lbOP},
    {0xFF60, 0xFF61, lbCL}, {0xFF62, 0xFF62, lbOP}, {0xFF63, 0xFF64, lbCL}, {0xFF65, 0xFF65, lbNS},
    {0xFF67, 0xFF70, lbNS}, {0xFF9E, 0xFF9F, lbNS}, {0xFFE0, 0xFFE0, lbPO}, {0xFFE1, 0xFFE1, lbPR},
    {0xFFE2, 0xFFE4, lbID}, {0xFFE5, 0xFFE6, lbPR}, {0xFFF9, 0xFFFB, lbCM},
};

constexpr bool RangesAreSorted() {
  for (size_t i = 1; i < std::size(ClassRanges); ++i)
    if (ClassRanges[i - 1].Last >= ClassRanges[i].First || ClassRanges[i].First > ClassRanges[i].Last) return false;
  return true;
}
static_assert(RangesAreSorted());

// The classes of the code units below LowUnits (Latin, Greek, Cyrillic, Hebrew, Arabic),
// read from the ranges once, so that the text most books are written in is classed
// without a search.
constexpr WideChar LowUnits = 0x0800;
constexpr std::array<TRPLineBreakClass, LowUnits> LowClasses = [] {
  std::array<TRPLineBreakClass, LowUnits> classes{};
  classes.fill(lbAL);
  for (const TClassRange& range : ClassRanges)
    for (uint32_t ch = range.First; ch <= range.Last && ch < LowUnits; ++ch) classes[ch] = range.Class;
  return classes;
}();
static_assert(LowClasses.size() == 0x0800 && LowClasses[u'('] == lbOP && LowClasses[u'!'] == lbEX &&
              LowClasses[0x05B0] == lbCM && LowClasses[0x07FF] == lbAL);

// Rows: the class of the earlier character; columns: the class of the later one. An
// inseparable (an ellipsis) starts a line only after spaces or a zero-width space: never
// right after a bracket, a mark or a hyphen. An opening bracket glued to a letter or a
// digit (a note mark "word[12]", "f(x)") stays with it; one of East Asian width opens a
// word of its own (AdjacentPair).
constexpr uint8_t PairTable[RPLineBreakClassCount][RPLineBreakClassCount] = {
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1},  // OP
    {0, 2, 1, 1, 2, 2, 2, 2, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // CL
    {2, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},  // QU
    {1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},  // GL
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // NS
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // EX
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // SY
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // IS
    {1, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 2, 1},  // PR
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // PO
    {1, 2, 1, 1, 1, 2, 2, 2, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1},  // NU
    {1, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1},  // AL
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // ID
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // IN
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // HY
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 1},  // BA
    {1, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},  // BB
    {0, 2, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 2, 2, 1},  // B2
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1},  // ZW
    {1, 2, 1, 1, 1, 2, 2, 2, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 2, 1},  // CM
};
static_assert(sizeof(PairTable) == 400);

constexpr WideChar Space = u' ';

// The opening brackets of East Asian width ("\uFF08", "\u300C"): the classes a letter or a
// digit glues to an opening bracket leave a break before these.
bool IsEastAsianOpening(WideChar ch) noexcept {
  return ch == 0x2329 || (ch >= 0x3008 && ch <= 0x301D) || (ch >= 0xFE35 && ch <= 0xFE5D) ||
         (ch >= 0xFF08 && ch <= 0xFF62);
}

// The pair-table value for two characters side by side, no space between them.
TRPLineBreakPair AdjacentPair(TRPLineBreakClass before, TRPLineBreakClass after, WideChar afterChar) noexcept {
  const auto pair = static_cast<TRPLineBreakPair>(PairTable[before][after]);
  if (after == lbOP && (before == lbAL || before == lbNU || before == lbCM) && IsEastAsianOpening(afterChar))
    return lbpAllowed;
  return pair;
}

}  // namespace

TRPLineBreakClass GetLineBreakClass(WideChar ch) noexcept {
  if (ch < LowUnits) return LowClasses[ch];
  const auto* end = std::end(ClassRanges);
  const auto* found =
      std::upper_bound(std::begin(ClassRanges), end, ch, [](WideChar c, const TClassRange& r) { return c < r.First; });
  if (found == std::begin(ClassRanges)) return lbAL;
  --found;
  return ch <= found->Last ? found->Class : lbAL;
}

TRPLineBreakPair GetLineBreakPair(TRPLineBreakClass before, TRPLineBreakClass after) noexcept {
  return static_cast<TRPLineBreakPair>(PairTable[before][after]);
}

bool IsLineBreakAllowedBetween(WideChar before, WideChar after, bool acrossSpaces) noexcept {
  const TRPLineBreakClass beforeClass = GetLineBreakClass(before), afterClass = GetLineBreakClass(after);
  if (acrossSpaces) return GetLineBreakPair(beforeClass, afterClass) != lbpProhibited;
  return AdjacentPair(beforeClass, afterClass, after) == lbpAllowed;
}

int32_t FindFirstLineBreak(const WideChar* text, int32_t length) noexcept {
  if (length > 0 && text[0] == Space) return 0;
  for (int32_t i = 0; i < length;) {
    int32_t next = i + 1;
    while (next < length && text[next] == Space) ++next;
    const bool spaces = next > i + 1;
    if (next == length) return spaces ? i + 1 : length;
    const TRPLineBreakClass before = GetLineBreakClass(text[i]), after = GetLineBreakClass(text[next]);
    const TRPLineBreakPair pair = spaces ? GetLineBreakPair(before, after) : AdjacentPair(before, after, text[next]);
    if ((pair == lbpAllowed || (pair == lbpAcrossSpaces && spaces)) && IsGraphemeBoundary(text, length, next))
      return i + 1;
    i = next;
  }
  return length;
}

const WideChar* FindLineBreakBefore(const WideChar* text, int32_t index, bool skipTrailingSpace) noexcept {
  if (text[index] == Space && skipTrailingSpace) {
    --index;
    if (index <= 0) return nullptr;
  }
  TRPLineBreakClass after = GetLineBreakClass(text[index]);
  for (int32_t i = index - 1; i >= 0; --i) {
    if (text[i] == Space) continue;  // `after` stays the class after the run of spaces
    const TRPLineBreakClass before = GetLineBreakClass(text[i]);
    const bool spaces = text[i + 1] == Space;
    TRPLineBreakPair pair = spaces ? GetLineBreakPair(before, after) : AdjacentPair(before, after, text[i + 1]);
    if (pair == lbpAcrossSpaces && !spaces) pair = lbpProhibited;
    if (pair != lbpProhibited) {
      while (i + 1 < index && text[i + 1] == Space) ++i;  // the spaces stay on the line
      return text + i;
    }
    after = before;
  }
  return nullptr;
}

int32_t FindWholeClusterBreakBefore(const WideChar* text, int32_t length, int32_t index) noexcept {
  for (const WideChar* found = FindLineBreakBefore(text, index, false); found;) {
    const auto last = static_cast<int32_t>(found - text);
    // The next line starts with the first character after the spaces at the break.
    int32_t next = last + 1;
    while (next < length && text[next] == Space) ++next;
    if (IsGraphemeBoundary(text, length, next)) return last;
    int32_t stays = last;
    while (text[stays] == Space) --stays;
    found = FindLineBreakBefore(text, stays, false);
  }
  return -1;
}
