// The HTML writer in both flavours: head, body and end, paragraphs, text runs, spans,
// hyperlinks, hints, anchors, backgrounds, the host's hooks, and what is escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "imaging/png/PngCodec.h"
#include "platform/base/BesideTestProgram.h"
#include "platform/base/FileReplace.h"
#include "platform/base/TempFolder.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/interchange/RPExportTestData.h"
#include "richtext/layout/RPBackground.h"
#include "unicode/UniSystem.h"
#include "xml/XmlAllocationMeter.h"

namespace {

// Every XHTML case below uses this flag, and with it the tests expect the XML declaration, quoted
// attribute values, closed empty elements and characters named by number.
constexpr uint32_t Xhtml = rphtmlQuotedAttributes;

// Each of the three "only" flags writes just its part of the page, and all three together write an
// empty string; both flavours are checked.
TEST(RPHTMLExportTest, HeadBodyAndEndOnlyTogetherWriteNothing) {
  TExportView view;
  // One paragraph, so the body flag has something to write and the head and end can be shown to
  // hold none of it.
  view.Pane.AddTextNL("x", 0, 0, 0);
  for (const bool css : {false, true}) {
    EXPECT_EQ(view.Html(rphtmlOnlyHead | rphtmlOnlyBody | rphtmlOnlyEnd, css), "");
    // Only the CSS flavour puts a line break before the closing tags.
    EXPECT_EQ(view.Html(rphtmlOnlyEnd, css), css ? "\r\n</body></html>" : "</body></html>");
    EXPECT_EQ(view.Html(rphtmlOnlyHead, css).find("<p>"), std::string::npos);
    EXPECT_EQ(view.Html(rphtmlOnlyBody, css).find("<html"), std::string::npos);
  }
}

// Compares the whole classic page: the escaped title, the charset, and the body attributes taken
// from the colour and the four margins of the parameters.
TEST(RPHTMLExportTest, TheClassicPageWholly) {
  TExportView view;
  view.Pane.AddTextNL("Hi & bye", 0, 0, 0);
  // A paragraph flag of -1 continues the last paragraph, so " bold" lands in the same paragraph;
  // text style 1 comes out as blue bold font tags nested inside style 0's.
  view.Data().AddTextW(u" bold", 1, TRPTag(), -1);
  TRPHTMLExportParams params;
  params.Title = "A <title> & more";
  // clYellow comes out as bgcolor "#ffff00".
  params.Color = clYellow;
  params.LeftMargin = 1;
  params.TopMargin = 2;
  params.RightMargin = 3;
  params.BottomMargin = 4;
  // The expected bytes show each part ending with a CRLF pair and the page ending right after
  // "</html>" with no line break.
  EXPECT_EQ(view.Html(0, false, params),
            "<html><head><title>A &lt;title&gt; &amp; more</title>\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">\r\n"
            "</head>\r\n"
            "<body bgcolor=\"#ffff00\" leftmargin=1 topmargin=2 rightmargin=3 bottommargin=4>\r\n"
            // Text style 0's font tags stand inside the paragraph: no font element holds a
            // paragraph.
            "<p><font size=2 color=\"#000000\" face=\"Arial\">Hi &amp; bye<font color=\"#0000ff\"><b> bold</b></font>"
            "</font></p>\r\n"
            "</body></html>");
  // XHTML: the declaration, quoted values and closed empty elements.
  const std::string xhtml = view.Html(Xhtml, false, params);
  // rfind with a start of 0 only matches at the beginning, so this checks that the declaration
  // opens the page, directly followed by the html element.
  EXPECT_EQ(xhtml.rfind("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<html><head>", 0), 0u);
  // The meta element is closed with " />" under XHTML.
  EXPECT_NE(xhtml.find("charset=Windows-1251\" />"), std::string::npos);
  // The same margins as in the classic page, now with every value quoted.
  EXPECT_NE(xhtml.find("leftmargin=\"1\" topmargin=\"2\" rightmargin=\"3\" bottommargin=\"4\">"), std::string::npos);
  // UTF-8: the charset and the title.
  params.Title = "\xC6";
  // With the UTF-8 option the title's single code-page byte is converted to its UTF-8 bytes, and
  // the meta charset names UTF-8 instead of the code page.
  const std::string utf8 = view.Html(rphtmlUtf8, false, params);
  EXPECT_NE(utf8.find("<title>\xD0\x96</title>"), std::string::npos);
  EXPECT_NE(utf8.find("charset=UTF-8"), std::string::npos);
}

// In the CSS flavour the margins go into the body rule as one shorthand in top, right, bottom,
// left order: left 1, top 2, right 3, bottom 4 become "2px 3px 4px 1px".
TEST(RPHTMLExportTest, TheCssPageWholly) {
  TExportView view;
  view.Pane.AddTextNL("x", 0, 0, 0);
  TRPHTMLExportParams params;
  params.Color = clWhite;
  params.LeftMargin = 1;
  params.TopMargin = 2;
  params.RightMargin = 3;
  params.BottomMargin = 4;
  // Extra CSS is written after the body rule, inside the same style element.
  params.ExtraCss = "p { color: red }";
  // The backslash in the file name becomes a forward slash in the link's href.
  params.CssFileName = "sheet\\a.css";
  // No text style sheet appears in the head because a CSS file name is given; the body's paragraph
  // is preceded by a line break.
  EXPECT_EQ(view.Html(0, true, params),
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
            "<html>\r\n"
            "<head><title></title>\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1251\">\r\n"
            "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
            "<style type=\"text/css\">\r\n"
            "<!--\r\n"
            "body {\r\n"
            "  margin: 2px 3px 4px 1px;\r\n"
            "  background-color: #ffffff;\r\n"
            "}\r\n"
            "p { color: red }\r\n"
            "-->\r\n"
            "</style>\r\n"
            "<link type=\"text/css\" href=\"sheet/a.css\" rel=\"stylesheet\">\r\n"
            "</head>\r\n"
            "<body>\r\n"
            "\r\n<p>x</p>\r\n"
            "\r\n</body></html>");
  // The XHTML CSS page starts with the XML declaration, the XHTML 1.1 doctype and an html element
  // with the XHTML namespace, checked as one prefix.
  const std::string xhtml = view.Html(Xhtml, true, params);
  EXPECT_EQ(xhtml.rfind("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n"
                        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                        "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\r\n"
                        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n",
                        0),
            0u);
  // Under XHTML the style element's content is not wrapped in comment markers.
  EXPECT_EQ(xhtml.find("<!--"), std::string::npos);
  // The link element is closed as an empty element under XHTML.
  EXPECT_NE(xhtml.find("rel=\"stylesheet\" />"), std::string::npos);
  // Inline styles link no style sheet.
  EXPECT_EQ(view.Html(rphtmlInlineCss, true, params).find("<link"), std::string::npos);
}

TEST(RPHTMLExportTest, TheStyleSheetInTheHead) {
  TExportView view;
  view.Style.TextStyles()[1]->StyleName = "A & <b> */ c";
  view.Pane.AddTextNL("x", 1, 0, 0);
  // The style sheet's CSS in the style element; in XHTML its names' "&" and "<" as
  // entities, which the style element's parsed text needs.
  const std::string html = view.Html(rphtmlOnlyHead, true);
  EXPECT_NE(html.find("}\r\n/* ========== Text Styles ========== */\r\n"), std::string::npos) << html;
  // In HTML the "&" and "<" stay as they are; only the comment's end marker is split into "* /".
  EXPECT_NE(html.find("span.rpts1 /* A & <b> * / c */\r\n"), std::string::npos);
  const std::string xhtml = view.Html(rphtmlOnlyHead | Xhtml, true);
  // The "&" and "<" become entities here, while ">" and the split end marker stay as in HTML.
  EXPECT_NE(xhtml.find("span.rpts1 /* A &amp; &lt;b> * / c */\r\n"), std::string::npos) << xhtml;
  // The default classes make style 0 a class too.
  EXPECT_NE(view.Html(rphtmlOnlyHead | rphtmlDefaultCssClasses, true).find("span.rpts0 /* Normal text */"),
            std::string::npos);
  // Inline styles and an external sheet leave it out.
  EXPECT_EQ(view.Html(rphtmlOnlyHead | rphtmlInlineCss, true).find("Text Styles"), std::string::npos);
  // With an external CSS file named, the embedded text styles are left out of the head.
  TRPHTMLExportParams params;
  params.CssFileName = "a.css";
  EXPECT_EQ(view.Html(rphtmlOnlyHead, true, params).find("Text Styles"), std::string::npos);
}

// A font name holding an apostrophe and double quotes must survive both the CSS string and the
// double-quoted HTML attribute around it.
TEST(RPHTMLExportTest, InlineStyles) {
  TExportView view;
  // Changing style 0 shows that even the default style's declarations are written inline.
  view.Style.TextStyles()[0]->FontName = "O'Brien \"Sans\"";
  // Paragraph style 1 is the centred one, which the expected "text-align: center" confirms.
  view.Pane.AddTextNL("x", 0, 1, 1);
  // The page break of item 0 joins the paragraph's own declarations in the same style attribute.
  view.Data().SetPageBreakBefore(0, true);
  const std::string html = view.HtmlBody(rphtmlInlineCss, true);
  // Every paragraph and run carries its declarations, style 0 included (no sheet holds
  // them), the font name escaped for the attribute.
  EXPECT_EQ(html.find("class="), std::string::npos);
  EXPECT_EQ(html.rfind("\r\n<p style=\"text-align: center; ", 0), 0u) << html;
  // The apostrophe is escaped with a backslash for CSS; each double quote becomes a backslash
  // followed by "&quot;", escaped for CSS and then for the attribute.
  EXPECT_NE(html.find("page-break-before: always;\"><span style=\"font-size: 10pt; "
                      "font-family: 'O\\'Brien \\&quot;Sans\\&quot;';"),
            std::string::npos)
      << html;
}

// Each background style maps to its own CSS declarations, and in the classic flavour to a
// "bgproperties=fixed" attribute, which only the tiled-and-scrolled style leaves out.
TEST(RPHTMLExportTest, PageBackgrounds) {
  struct TCase {
    TBackgroundStyle Style;
    const char* Css;
  } cases[] = {
      {bsBottomRight,
       "  background-repeat: no-repeat;\r\n  background-attachment: fixed;\r\n"
       "  background-position: bottom right;\r\n"},
      {bsTiledAndScrolled, "  background-repeat: repeat;\r\n  background-attachment: scroll;\r\n}"},
      {bsStretched, "  background-attachment: fixed;\r\n  background-position: center center;\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Css);
    TExportView view;
    view.Pane.AddTextNL("x", 0, 0, 0);
    // Each case builds its own background with a small picture so that there is an image for the
    // hook to place.
    TRPBackground background(false);
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(2, 2);
    background.SetImageCopy(picture, rppaDoNothing, nullptr);
    background.Style = c.Style;
    // Counts hook calls: the CSS and the classic export each ask once for the background, so two
    // calls are expected per case.
    int asked = 0;
    // For a background the hook receives item number -1, as it belongs to no item, and the
    // parameters' colour; its location is used as given, with the backslash turned into a slash.
    view.Pane.OnHTMLSaveImage = [&](TCustomRichPane*, TCustomRPData& rpData, int32_t itemNo, const WideString&,
                                    TColor backColor, AnsiString& location, bool& doDefault) {
      ++asked;
      EXPECT_EQ(&rpData, &view.Data());
      EXPECT_EQ(itemNo, -1);
      // clSilver is the "#c0c0c0" checked below.
      EXPECT_EQ(backColor, clSilver);
      location = "pics\\back.png";
      doDefault = false;
    };
    TRPHTMLExportParams params;
    params.Background = &background;
    params.Color = clSilver;
    const std::string css = view.Html(rphtmlOnlyHead, true, params);
    // The background colour and image are written first for every style; only the declarations
    // that follow depend on the case.
    EXPECT_NE(css.find("  background-color: #c0c0c0;\r\n  background-image: url(\"pics/back.png\");\r\n"),
              std::string::npos)
        << css;
    // The tiled case's text ends with "}", which proves no position declaration follows its
    // attachment.
    EXPECT_NE(css.find(c.Css), std::string::npos) << css;
    const std::string classic = view.Html(rphtmlOnlyHead, false, params);
    // In the classic flavour the background image is a body attribute, and every style except
    // tiled-and-scrolled adds bgproperties=fixed.
    EXPECT_NE(
        classic.find(c.Style == bsTiledAndScrolled
                         ? "<body bgcolor=\"#c0c0c0\" background=\"pics/back.png\" leftmargin"
                         : "<body bgcolor=\"#c0c0c0\" background=\"pics/back.png\" bgproperties=fixed leftmargin"),
        std::string::npos)
        << classic;
    EXPECT_EQ(asked, 2);
  }
}

// Checkpoints are numbered 0, 1, 2 in document order; the last one stands after the final
// paragraph with no item behind it.
TEST(RPHTMLExportTest, AnchorsOfCheckpoints) {
  TExportView view;
  view.Pane.AddNamedCheckpoint("", false, TRPTag());
  view.Pane.AddTextNL("a", 0, 0, 0);
  // The name holds a quote, "&" and "<", so escaping for the attribute can be checked.
  view.Pane.AddNamedCheckpoint("Name \"&<", false, TRPTag());
  view.Pane.AddTextNL("b", 0, 0, 0);
  view.Pane.AddNamedCheckpoint("", false, TRPTag());
  // The first checkpoint without a name: its anchor on its own line, unquoted.
  const std::string classic = view.HtmlBody(0, false);
  EXPECT_NE(classic.find("\">\r\n<a name=RichPaneCheckpoint0></a>a"), std::string::npos) << classic;
  // The named checkpoint still takes its number when anchors go by number.
  EXPECT_NE(classic.find("\r\n<a name=RichPaneCheckpoint1></a>b"), std::string::npos);
  EXPECT_NE(classic.find("\r\n<a name=RichPaneCheckpoint2></a>"), std::string::npos);  // the trailing one
  // By name, the name escaped for its attribute.
  EXPECT_NE(view.HtmlBody(rphtmlCheckpointNames, false).find("<a name=\"Name &quot;&amp;&lt;\"></a>b"),
            std::string::npos);
  // XHTML quotes every value; the CSS flavour writes no line break and takes the prefix.
  EXPECT_NE(view.HtmlBody(Xhtml, false).find("<a name=\"RichPaneCheckpoint0\"></a>"), std::string::npos);
  // The prefix replaces "RichPaneCheckpoint" in the anchor names, giving cp0, cp1 and cp2.
  TRPHTMLExportParams params;
  params.CheckpointPrefix = "cp";
  const std::string css = view.Html(rphtmlOnlyBody, true, params);
  // In the CSS flavour the anchor is written inside the paragraph, directly before its text.
  EXPECT_NE(css.find("<p><a name=cp0></a>a</p>"), std::string::npos) << css;
  // A prefix with a space forces the value to be quoted, even outside XHTML.
  params.CheckpointPrefix = "c p";
  EXPECT_NE(view.Html(rphtmlOnlyBody, true, params).find("<a name=\"c p0\"></a>"), std::string::npos);
}

// An empty paragraph is written as a line break inside its paragraph, and a text added as a new
// line (not a new paragraph) becomes a br within the paragraph it continues.
TEST(RPHTMLExportTest, EmptyParagraphsAndLineBreaks) {
  TExportView view;
  view.Pane.AddTextNL("", 0, 0, 0);
  view.Pane.AddTextNL("a", 0, 0, 0);
  // With paragraph adding turned off, the item added with paragraph flag 0 starts a new line
  // inside the paragraph of "a" rather than a new paragraph; the setting is restored right after.
  view.Data().SetAddParagraphs(false);
  view.Data().AddTextW(u"b", 0, TRPTag(), 0);
  view.Data().SetAddParagraphs(true);
  EXPECT_EQ(view.HtmlBody(rphtmlNoBodyFontTags, false), "<p><br></p>\r\n<p>a<br>b</p>\r\n");
  EXPECT_EQ(view.HtmlBody(Xhtml | rphtmlNoBodyFontTags, false), "<p><br /></p>\r\n<p>a<br />b</p>\r\n");
  // The CSS flavour adds a line break before the br inside a paragraph and a leading line break
  // before the body.
  EXPECT_EQ(view.HtmlBody(Xhtml, true), "\r\n<p><br /></p>\r\n<p>a\r\n<br />b</p>\r\n");
}

TEST(RPHTMLExportTest, ClassicParagraphs) {
  TExportView view;
  // AddParaStyle appends a paragraph style set up by the lambda and returns its index.
  const int32_t para = view.AddParaStyle([](TParaInfo& p) {
    p.Alignment = rpaJustify;
    p.BiDiMode = rpbdRightToLeft;
  });
  // Text style 3 comes out as maroon italic inside style 0's font tags; the new paragraph style as
  // align=justify with dir=RTL.
  view.Pane.AddTextNL("a", 3, para, para);
  view.Pane.AddTextNL("b", 0, 1, 1);
  // Item 1 is the "b" paragraph, which gets the page break checked below.
  view.Data().SetPageBreakBefore(1, true);
  // A break item is written as a horizontal rule on its own line, outside any paragraph.
  view.Data().AddItem("", std::make_unique<TRPBreakItemInfo>(&view.Data()));
  EXPECT_EQ(view.HtmlBody(0, false),
            "<p align=justify dir=RTL><font size=2 color=\"#000000\" face=\"Arial\"><font color=\"#800000\"><i>a</i>"
            "</font></font></p>\r\n"
            "<p align=center><font size=2 color=\"#000000\" face=\"Arial\">b</font></p>\r\n"
            "<hr noshade size=1>\r\n");
  // Page breaks with option 0x80; quoted values under XHTML; no font tags with 0x10.
  EXPECT_NE(view.HtmlBody(rphtmlUseCss | Xhtml | rphtmlNoBodyFontTags, false)
                .find("<p align=\"center\" style=\"page-break-before: always;\">b</p>"),
            std::string::npos);
  // The switch is a global, so it is reset directly after the one export that needs it, leaving
  // paragraphs for the other tests.
  RPHTMLClassicParagraphsAsDiv = true;
  const std::string divs = view.HtmlBody(rphtmlNoBodyFontTags, false);
  RPHTMLClassicParagraphsAsDiv = false;
  EXPECT_NE(divs.find("<div align=center>b</div>\r\n"), std::string::npos) << divs;
}

// Every picture has alt, and an empty run no font tags (they would be an empty element);
// XHTML names characters by number and spaces pictures with a margin.
TEST(RPHTMLExportTest, WhatHtmlReadersAndXmlParsersNeed) {
  TExportView view;
  // AddTextStyle appends a text style set up by the lambda and returns its index.
  const int32_t red = view.AddTextStyle([](TFontInfo& s) { s.Color = clRed; });
  // Of two spaces in a row the first is written as a non-breaking space, so both are kept when a
  // reader collapses white space.
  view.Data().AddTextW(u"a  b", 0, TRPTag(), 0);
  view.Data().AddTextW(u"", red, TRPTag(), -1);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(2, 2);
  // The item's name does not become the alt text; alt is written empty.
  view.Data().AddPicture("picture", std::move(bitmap), -1, rpvaBaseline);
  // The hook gives the picture's location, which becomes the src as it stands.
  view.Pane.OnHTMLSaveImage = [](TCustomRichPane*, TCustomRPData&, int32_t, const WideString&, TColor,
                                 AnsiString& location, bool& doDefault) {
    location = "p.png";
    doDefault = false;
  };
  // In classic HTML the picture's spacing is hspace and vspace of 1.
  EXPECT_EQ(view.HtmlBody(rphtmlNoBodyFontTags, false),
            "<p>a&nbsp; b<img alt=\"\" hspace=1 vspace=1 src=\"p.png\"></p>\r\n");
  const std::string xhtml = view.Html(Xhtml, true);
  EXPECT_NE(xhtml.find("a&#160; b"), std::string::npos) << xhtml;
  // Under XHTML the same spacing is a one-pixel margin in a style attribute, and the img element
  // is closed.
  EXPECT_NE(xhtml.find("<img alt=\"\" style=\"margin: 1px;\" src=\"p.png\" />"), std::string::npos) << xhtml;
  EXPECT_EQ(xhtml.find("&nbsp;"), std::string::npos);
  EXPECT_EQ(xhtml.find("space="), std::string::npos);
}

// Neighbouring runs of one text style share a single span, style 0 and paragraph style 0 get no
// class, and a page break becomes a style attribute of the paragraph.
TEST(RPHTMLExportTest, CssParagraphsAndSpans) {
  TExportView view;
  view.Pane.AddTextNL("one", 3, 1, 1);
  view.Data().AddTextW(u" two", 3, TRPTag(), -1);  // the same style in the same line
  view.Data().AddTextW(u" plain", 0, TRPTag(), -1);
  view.Pane.AddTextNL("next", 3, 0, 0);
  // Items are numbered one, two, plain, next from 0, so item 3 is the "next" paragraph.
  view.Data().SetPageBreakBefore(3, true);
  EXPECT_EQ(view.HtmlBody(0, true),
            "\r\n<p class=rpps1><span class=rpts3>one two</span> plain</p>\r\n"
            "<p style=\"page-break-before: always;\"><span class=rpts3>next</span></p>\r\n");
  // With the default classes style 0 and paragraph 0 get classes too.
  EXPECT_EQ(view.HtmlBody(rphtmlDefaultCssClasses | Xhtml, true),
            "\r\n<p class=\"rpps1\"><span class=\"rpts3\">one two</span><span class=\"rpts0\"> plain</span></p>\r\n"
            "<p class=\"rpps0\" style=\"page-break-before: always;\"><span class=\"rpts3\">next</span></p>\r\n");
}

// A table of a centred paragraph style is wrapped in a block carrying that paragraph's class and
// in a centring div, never in a paragraph.
TEST(RPHTMLExportTest, ATableStandsInABlockOfItsParagraph) {
  TExportView view;
  view.Style.ParaStyles()[1]->Alignment = rpaCenter;
  // AddTable appends a table of the given rows and columns and returns it, so its paragraph and
  // cells can be set afterwards.
  TRPTableItemInfo& table = view.AddTable(1, 1);
  // Paragraph style 1 was made centred just above, which is what the divs below reflect.
  table.ParaNo = 1;
  TExportView::SetCell(table, 0, 0, "cell");
  const std::string css = view.HtmlBody(0, true);
  EXPECT_EQ(css.rfind("\r\n<div class=rpps1><div align=center><table", 0), 0u) << css;
  EXPECT_NE(css.find("</table>\r\n</div></div>\r\n"), std::string::npos);
  // The cell's document: a body of the same flavour.
  EXPECT_NE(css.find("<td>\r\n<p>cell</p>\r\n</td>"), std::string::npos);
  // XHTML has no align attribute on divs.
  EXPECT_EQ(view.HtmlBody(Xhtml, true).find("<div align="), std::string::npos);
  // Classic: a div, never a paragraph around the table.
  const std::string classic = view.HtmlBody(0, false);
  // The classic flavour writes just the centring div, with no class block around it.
  EXPECT_EQ(classic.rfind("<div align=center><table", 0), 0u) << classic;
  EXPECT_NE(classic.find("<td><p><font size=2 color=\"#000000\" face=\"Arial\">cell</font></p>\r\n</td>"),
            std::string::npos);
}

// Items 0 and 1 are in text style 4, a green underlined style; only item 0 gets a target from the
// hook, so item 1 keeps its look but gets no link.
TEST(RPHTMLExportTest, HyperlinksAndHints) {
  TExportView view;
  view.Pane.AddTextNL("go", 4, 0, 0);
  // The hint becomes a title attribute: "&" becomes an entity and the double quotes become
  // apostrophes, as the expected text shows.
  view.Data().GetItem(0)->Hint = "tip & \"more\"";
  view.Data().AddTextW(u" dead", 4, TRPTag(), -1);  // no target from the host
  view.Data().AddTextW(u" hinted", 0, TRPTag(), -1);
  view.Data().GetItem(2)->Hint = "<b>";
  // The hook fills the target only for item 0; an empty target leaves the run unlinked.
  view.Pane.OnWriteHyperlink = [](TCustomRichPane*, int32_t, TCustomRPData&, int32_t itemNo, TRPSaveFormat format,
                                  AnsiString& target, AnsiString&) {
    EXPECT_EQ(format, rpsfHTML);
    // In the href the "&" and the double quotes of the target are written as entities.
    if (itemNo == 0) target = "http://x/?a=1&b=\"2\"";
  };
  const std::string classic = view.HtmlBody(rphtmlNoBodyFontTags, false);
  EXPECT_EQ(classic,
            "<p><a href=\"http://x/?a=1&amp;b=&quot;2&quot;\" title=\"tip &amp; 'more'\"><font color=\"#008000\">"
            "<u>go</u></font></a><font color=\"#008000\"><u> dead</u></font><span title=\"&lt;b>\"> hinted</span>"
            "</p>\r\n");
  // In the CSS flavour the link carries the style class, and the hint moves to a span inside the
  // link.
  const std::string css = view.HtmlBody(0, true);
  EXPECT_EQ(css,
            "\r\n<p><a class=rpts4 href=\"http://x/?a=1&amp;b=&quot;2&quot;\"><span title=\"tip &amp; 'more'\">go"
            "</span></a><span class=rpts4> dead</span><span title=\"&lt;b>\"> hinted</span></p>\r\n");
}

// AddTextStyle appends after the six existing text styles, so the three new styles are written as
// rpts6, rpts7 and rpts8.
TEST(RPHTMLExportTest, TextRunsByKind) {
  TExportView view;
  const int32_t unicode = view.AddTextStyle([](TFontInfo& s) { s.Unicode = true; });
  // A style with the HTML code option writes its text unescaped, so its markup reaches the page as
  // markup.
  const int32_t code = view.AddTextStyle([](TFontInfo& s) { s.Options.Include(rpteoHTMLCode); });
  const int32_t symbol = view.AddTextStyle([](TFontInfo& s) { s.FontName = "Symbol"; });
  view.Data().AddTextW(u"\u0416<\u03A9>", unicode, TRPTag(), 0);
  view.Data().AddTextW(u"<b>raw</b>", code, TRPTag(), 1);
  // A code-page byte in plain text is kept as it is in the code page's charset, and converted to
  // UTF-8 bytes with the UTF-8 option.
  view.Pane.AddTextNL("a  \xC6&b", 0, 0, 0);
  view.Pane.AddTextNL("ab", symbol, 0, 0);
  const std::string css = view.HtmlBody(0, true);
  // Characters of the Unicode style are written as decimal character references, and "<" and ">"
  // as entities.
  EXPECT_NE(css.find("<span class=rpts6>&#1046;&lt;&#937;&gt;</span>"), std::string::npos) << css;
  EXPECT_NE(css.find("<span class=rpts7><b>raw</b></span>"), std::string::npos);
  EXPECT_NE(css.find("<p>a&nbsp; \xC6&amp;b</p>"), std::string::npos);
  // In the CSS flavour each character of a Symbol-font run is written as a named entity.
  EXPECT_NE(css.find("<span class=rpts8>&alpha;&beta;</span>"), std::string::npos);  // the Symbol font
  const std::string utf8 = view.HtmlBody(rphtmlUtf8, true);
  // With the UTF-8 option the same Unicode characters are written as UTF-8 bytes, with only "<"
  // and ">" as entities.
  EXPECT_NE(utf8.find("\xD0\x96&lt;\xCE\xA9&gt;"), std::string::npos);
  EXPECT_NE(utf8.find("<p>a&nbsp; \xD0\x96&amp;b</p>"), std::string::npos);
  // The classic flavour keeps Symbol text as it is.
  EXPECT_NE(view.HtmlBody(rphtmlNoBodyFontTags, false).find("face=\"Symbol\">ab</font>"), std::string::npos);
}

// The host adds code at four places of the page and around each paragraph; the expected text shows
// where each piece lands in each flavour.
TEST(RPHTMLExportTest, TheHostsExtrasAndParagraphHook) {
  TExportView view;
  view.Pane.AddTextNL("a", 0, 0, 0);
  view.Pane.AddTextNL("b", 0, 0, 0);
  view.Pane.OnSaveHTMLExtra = [](TCustomRichPane*, TRPHTMLSaveArea area, bool cssVersion, AnsiString& code) {
    // The names are indexed by the area value, so the expected text also checks the order of the
    // four areas.
    static const char* const names[] = {"HEAD", "ATTR", "BODY", "END"};
    code = std::string("[") + names[area] + (cssVersion ? "c" : "") + "]";
  };
  // Called at each paragraph's start and end with the item number, the code lands before the
  // opening tag and after the closing tag with its line break.
  view.Pane.OnSaveParaToHTML = [](TCustomRichPane*, TCustomRPData&, int32_t itemNo, bool paraStart, bool,
                                  AnsiString& code) { code = (paraStart ? "{" : "}") + std::to_string(itemNo); };
  const std::string classic = view.Html(rphtmlNoBodyFontTags, false);
  // The head extra stands just before "</head>" and the attribute extra inside the body tag.
  EXPECT_NE(classic.find("[HEAD]</head>\r\n<body [ATTR] leftmargin"), std::string::npos) << classic;
  EXPECT_NE(classic.find("bottommargin=0>\r\n[BODY]{0<p>a</p>\r\n}0{1<p>b</p>\r\n}1[END]</body></html>"),
            std::string::npos)
      << classic;
  const std::string css = view.Html(0, true);
  // In the CSS flavour the body and end extras each get a line break of their own.
  EXPECT_NE(css.find("[HEADc]</head>\r\n<body [ATTRc]>\r\n[BODYc]\r\n{0<p>a</p>\r\n}0{1<p>b</p>\r\n}1\r\n[ENDc]"),
            std::string::npos)
      << css;
}

// The hook replaces each item's own output: the text item's code still stands inside its
// paragraph, the break item's on its own line instead of a rule.
TEST(RPHTMLExportTest, TheHostWritesItems) {
  TExportView view;
  view.Pane.AddTextNL("a", 0, 0, 0);
  view.Data().AddItem("", std::make_unique<TRPBreakItemInfo>(&view.Data()));
  view.Pane.OnSaveItemToFile = [](TCustomRichPane*, const WideString&, TCustomRPData&, int32_t itemNo,
                                  TRPSaveFormat format, bool, AnsiString& text, bool& doDefault) {
    EXPECT_EQ(format, rpsfHTML);
    text = "<!--" + std::to_string(itemNo) + "-->";
    doDefault = false;
  };
  EXPECT_EQ(view.HtmlBody(rphtmlNoBodyFontTags, false), "<p><!--0--></p>\r\n<!--1-->\r\n");
}

// A page written with no path carries its pictures: a bitmap drawn and made JPEG, a PNG
// picture as PNG; nothing is written into the working folder.
TEST(RPHTMLExportTest, APageWithoutAPathCarriesItsPictures) {
  // The working folder is an empty temporary folder for the test's duration, so any picture saved
  // there would show up in the count at the end.
  const TempFolder working;
  const TWorkingFolderScope inWorking(working.Path());
  TExportView view;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(3, 2);
  auto png = std::make_unique<TPNGObject>();
  // The PNG picture is made from the same bitmap, so the two pictures differ only in their kind.
  png->Assign(*bitmap);
  view.Data().AddPicture("bitmap", std::move(bitmap), 0, rpvaBaseline);
  view.Data().AddPicture("png", std::move(png), -1, rpvaBaseline);
  for (const bool css : {false, true}) {
    SCOPED_TRACE(css ? "CSS" : "classic");
    // Default parameters give neither a path nor an images prefix, so the pictures must be carried
    // inside the page.
    const std::string html = view.Html(rphtmlOnlyBody, css, TRPHTMLExportParams());
    // The bitmap's src is a JPEG data URI and the PNG's a PNG data URI.
    EXPECT_NE(html.find("src=\"data:image/jpeg;base64,/9j/"), std::string::npos) << html;
    EXPECT_NE(html.find("src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos) << html;
  }
  // No entry in the working folder shows that no picture file was written for either flavour.
  EXPECT_EQ(EntryCount(working.Path()), 0u);
}

// A page written to a stream, with or without the path of the page it will be, puts its
// pictures where the images prefix says: beside the page, below the working folder without
// a path, or in the prefix's own folder when it is a full path. Only a page with neither a
// path nor a prefix carries them as "data:" URIs and writes no file.
TEST(RPHTMLExportTest, PicturesGoWhereThePathAndThePrefixSay) {
  // Relative and Full are the two kinds of images prefix tested; None gives no prefix.
  enum TPrefix { Relative, Full, None };
  struct TCase {
    const char* Name;
    bool WithPath;
    TPrefix Prefix;
    std::string Source;  // the picture's src: below the folder of the case, or the start of a "data:" URI
    std::string File;    // where its file lies; empty: none anywhere
  };
  const TCase cases[] = {
      {"a path and a relative prefix", true, Relative, "img/0.jpg", "page/img/0.jpg"},
      {"a path and a full prefix", true, Full, "elsewhere/pic0.jpg", "elsewhere/pic0.jpg"},
      {"a path alone", true, None, "0.jpg", "page/0.jpg"},
      {"a relative prefix alone", false, Relative, "img/0.jpg", "working/img/0.jpg"},
      {"a full prefix alone", false, Full, "elsewhere/pic0.jpg", "elsewhere/pic0.jpg"},
      {"neither", false, None, "data:image/jpeg;base64,/9j/", ""},
  };
  for (const TCase& c : cases) {
    for (const bool css : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (css ? ", CSS" : ", classic"));
      // A fresh root for each case and flavour, so the file listing below sees only this export's
      // files.
      const TempFolder root;
      for (const char* folder : {"page/img", "working/img", "elsewhere"})
        std::filesystem::create_directories(root / folder);
      // The working folder sits inside the root, so a file saved below it appears in the listing
      // as "working/...".
      const TWorkingFolderScope inWorking(root / "working");
      TExportView view;
      auto bitmap = std::make_unique<TBitmap>();
      bitmap->SetPixelFormat(pf24bit);
      bitmap->SetSize(3, 2);
      view.Data().AddPicture("picture", std::move(bitmap), 0, rpvaBaseline);
      TRPHTMLExportParams params;
      if (c.WithPath) params.Path = Utf8ToWide(root / "page/page.html");
      if (c.Prefix == Relative) params.ImagesPrefix = u"img/";
      // A full prefix ends in "pic", so the picture's file is that prefix followed by its number.
      if (c.Prefix == Full) params.ImagesPrefix = Utf8ToWide(root / "elsewhere/pic");
      const std::string html = view.Html(rphtmlOnlyBody, css, params);
      // For a full prefix the src is the full path below the root; the other cases give the src as
      // written.
      const std::string source = c.Prefix == Full ? root / c.Source : c.Source;
      EXPECT_NE(html.find("src=\"" + source), std::string::npos) << html;
      std::vector<std::string> files;
      // Every regular file below the root, as a path relative to it; exactly one file is expected,
      // or none for the data URI case.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Path()))
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), root.Path()).string());
      EXPECT_EQ(files, c.File.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.File});
    }
  }
}

// The same picture is placed three ways: by the default saving, by OnSaveImage2, and by
// OnHTMLSaveImage, which wins while both hooks are set.
TEST(RPHTMLExportTest, PicturesGoWhereTheHostOrTheDefaultSavingPutsThem) {
  TExportView view;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(3, 2);
  view.Data().AddPicture("picture", std::move(bitmap), 0, rpvaBaseline);
  const std::filesystem::path folder = BesideTestProgram("html-pictures");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TRPHTMLExportParams params;
  params.Path = Utf8ToWide((folder / "page.html").string());
  // A prefix without a slash is joined directly to the picture's number, giving "img0.jpg" beside
  // the page.
  params.ImagesPrefix = u"img";
  // The default saving: a numbered JPEG file beside the page.
  EXPECT_NE(view.Html(rphtmlOnlyBody, false, params).find("src=\"img0.jpg\""), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder / "img0.jpg"));
  // The host saves it (OnSaveImage2) and names it.
  view.Pane.OnSaveImage2 = [](TCustomRichPane*, const TGraphic& graphic, TRPSaveFormat format, const WideString&,
                              TColor, WideString& fileName, bool& doDefault) {
    EXPECT_EQ(format, rpsfHTML);
    EXPECT_EQ(graphic.Width(), 3);
    fileName = u"pics\\saved.png";
    doDefault = false;
  };
  // The host's backslash in the file name comes out as a forward slash.
  EXPECT_NE(view.Html(rphtmlOnlyBody, false, params).find("src=\"pics/saved.png\""), std::string::npos);
  // The place the host gives (OnHTMLSaveImage) comes first.
  view.Pane.OnHTMLSaveImage = [](TCustomRichPane*, TCustomRPData&, int32_t itemNo, const WideString&, TColor,
                                 AnsiString& location, bool& doDefault) {
    EXPECT_EQ(itemNo, 0);
    location = "given.png";
    doDefault = false;
  };
  EXPECT_NE(view.Html(rphtmlOnlyBody, false, params).find("src=\"given.png\""), std::string::npos);
  std::filesystem::remove_all(folder);
}

// Pictures that may replace existing files still get a file each: the second picture of
// an export does not take the first one's name. A second export over the first replaces
// its files rather than adding more.
TEST(RPHTMLExportTest, PicturesThatMayReplaceFilesGetAFileEach) {
  // Widths 4 and 7 give the two PNGs different bytes, so the comparisons below tell which picture
  // lies in which file.
  TExportView view;
  std::vector<std::string> pngs;
  for (const int32_t width : {4, 7}) {
    TBitmap pixels;
    pixels.SetPixelFormat(pf24bit);
    pixels.SetSize(width, 3);
    auto png = std::make_unique<TPNGObject>();
    png->BuildFromBitmap(pixels, true, clBlack);
    TMemoryStream bytes;
    png->SaveToStream(bytes);
    // The bytes of each PNG as saved, to compare with the files the export writes.
    pngs.emplace_back(static_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.Size()));
    view.Data().AddPicture("picture", std::move(png), pngs.size() == 1 ? 0 : -1, rpvaBaseline);
  }
  const TempFolder folder;
  TRPHTMLExportParams params;
  params.Path = Utf8ToWide(folder / "page.html");
  params.ImagesPrefix = u"img";
  for (const char* pass : {"first export", "export over the first"}) {
    SCOPED_TRACE(pass);
    // Both passes run with the option that lets pictures replace existing files.
    const std::string html = view.Html(rphtmlOnlyBody | rphtmlOverrideImages, false, params);
    EXPECT_NE(html.find("src=\"img0.png\""), std::string::npos) << html;
    EXPECT_NE(html.find("src=\"img1.png\""), std::string::npos) << html;
    // After the second pass there are still exactly two files, so it replaced img0 and img1 rather
    // than adding new names.
    EXPECT_EQ(EntryCount(folder.Path()), 2u);
    EXPECT_EQ(ReadBytes(folder / "img0.png"), pngs[0]);
    EXPECT_EQ(ReadBytes(folder / "img1.png"), pngs[1]);
  }
}

// Pictures saved beside the page are new files of one export: each is written as it is,
// with no flush to the disk (the page's own saving may flush it), so an export of ten
// times the pictures costs at most fourteen times the work; every picture (each of a
// colour of its own) is there.
TEST(RPHTMLExportTest, PicturesBesideThePageAreWrittenWithoutFlushesEach) {
  // The folder is cleared and remade before each export, so the count below sees only one export's
  // files.
  const std::filesystem::path folder = BesideTestProgram("html-many-pictures");
  const auto exported = [&folder](int32_t pictures) {
    TExportView view;
    for (int32_t i = 0; i < pictures; ++i) {
      auto bitmap = std::make_unique<TBitmap>();
      bitmap->SetPixelFormat(pf24bit);
      bitmap->SetSize(1, 1);
      bitmap->SetPixelColor(0, 0, static_cast<TColor>(RGB(i, i / 256, 7)));
      view.Data().AddPicture("picture", std::move(bitmap), i == 0 ? 0 : -1, rpvaBaseline);
    }
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    TRPHTMLExportParams params;
    params.Path = Utf8ToWide((folder / "page.html").string());
    params.ImagesPrefix = u"img";
    // The flush count taken before the export must be unchanged after it, so saving the pictures
    // flushed nothing.
    const int64_t flushes = DiskFlushCount();
    // The meter measures only the bytes allocated during the export itself, not the building of
    // the document.
    TAllocationMeter meter;
    const std::string html = view.Html(rphtmlOnlyBody, false, params);
    const int64_t allocated = meter.AllocatedBytes();
    EXPECT_EQ(DiskFlushCount(), flushes);
    EXPECT_EQ(EntryCount(folder.string()), size_t(pictures));
    for (int32_t i = 0; i < pictures; ++i) {
      const std::string name = "img" + std::to_string(i) + ".jpg";
      EXPECT_NE(html.find("src=\"" + name + "\""), std::string::npos) << name;
      EXPECT_GT(std::filesystem::file_size(folder / name), 0u) << name;
    }
    return allocated;
  };
  // Ten times the pictures at a cost growing with the square would reach about a hundred times the
  // work; the bound of fourteen admits only near linear growth.
  const int64_t few = exported(30), many = exported(300);
  EXPECT_LE(many, 14 * few) << few << " bytes for 30 pictures, " << many << " for 300";
  std::filesystem::remove_all(folder);
}

// PNG pictures keep their format and transparency: "\pngblip" in RTF, a .png file (the
// same bytes) beside HTML.
TEST(RPHTMLExportTest, PngPicturesLeaveAsPng) {
  TExportView view;
  TBitmap pixels;
  pixels.SetPixelFormat(pf24bit);
  pixels.SetSize(4, 3);
  auto png = std::make_unique<TPNGObject>();
  png->BuildFromBitmap(pixels, true, clBlack);
  TMemoryStream original;
  png->SaveToStream(original);
  view.Data().AddPicture("picture", std::move(png), 0, rpvaBaseline);
  // The RTF export writes the PNG as PNG data and not as a device-independent bitmap.
  const std::string rtf = view.Rtf();
  EXPECT_NE(rtf.find("\\pngblip"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("\\dibitmap"), std::string::npos);
  const std::filesystem::path folder = BesideTestProgram("html-png");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TRPHTMLExportParams params;
  params.Path = Utf8ToWide((folder / "page.html").string());
  params.ImagesPrefix = u"img";
  for (const bool css : {false, true}) {
    EXPECT_NE(view.Html(rphtmlOnlyBody, css, params).find("src=\"img0.png\""), std::string::npos) << css;
    TMemoryStream saved;
    saved.LoadFromFile(Utf8ToWide((folder / "img0.png").string()));
    EXPECT_EQ(TExportView::Bytes(saved), TExportView::Bytes(original));
    // The file is removed after each flavour, so the second export must write img0.png anew for
    // the comparison to pass.
    std::filesystem::remove(folder / "img0.png");
  }
  std::filesystem::remove_all(folder);
}

// A control that saves the pictures of its exports itself.
class TPictureSavingPane : public TCustomRichPane {
public:
  using TCustomRichPane::TCustomRichPane;
  // The width of each picture passed to SavePictureFile, in the order the export asks for them.
  std::vector<int32_t> SavedWidths;
  // Writes no file; it returns a name made from the prefix and the shared counter, raising the
  // counter so the next picture gets the next number.
  WideString SavePictureFile(const WideString&, const WideString& imagesPrefix, const TGraphic& graphic,
                             int32_t& imgSaveNo, bool, TColor) override {
    SavedWidths.push_back(graphic.Width());
    return imagesPrefix + Utf8ToWide("-own" + std::to_string(imgSaveNo++) + ".png");
  }
};

// A two-pixel-high 24-bit bitmap, with its width to tell the pictures apart.
std::unique_ptr<TBitmap> BitmapOfWidth(int32_t width) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, 2);
  return bitmap;
}

TEST(RPHTMLExportTest, TheControlSavesThePicturesOfItsCellsToo) {
  // The test pane only lends its style sheet to the saving control built next.
  TTestRichPane styles;
  TPictureSavingPane pane(nullptr);
  pane.SetStyle(&styles.Style);
  pane.RPData().AddPicture("top", BitmapOfWidth(3), 0, rpvaBaseline);
  auto table = std::make_unique<TRPTableItemInfo>(1, 1, &pane.RPData());
  // The new cell's default content is cleared so that the picture is its only item.
  table->GetCell(0, 0)->Clear();
  table->GetCell(0, 0)->AddPicture("in cell", BitmapOfWidth(5), 0, rpvaBaseline);
  pane.AddItem("", std::move(table));
  TRPHTMLExportParams params;
  // The path is never written to, since the overriding control saves no files.
  params.Path = u"/nowhere/page.html";
  params.ImagesPrefix = u"pic";
  params.Options = rphtmlOnlyBody;
  for (const bool css : {false, true}) {
    pane.SavedWidths.clear();
    TMemoryStream stream;
    ASSERT_TRUE(css ? SaveHTMLCSSToStream(pane.RPData(), stream, params)
                    : SaveHTMLToStream(pane.RPData(), stream, params));
    const std::string html = TExportView::Bytes(stream);
    // The control is asked for the top picture (width 3) and then the cell's (width 5), in both
    // flavours, and the names follow the counter's order.
    EXPECT_EQ(pane.SavedWidths, (std::vector<int32_t>{3, 5})) << css;
    EXPECT_NE(html.find("src=\"pic-own0.png\""), std::string::npos) << html;
    EXPECT_NE(html.find("src=\"pic-own1.png\""), std::string::npos) << html;
  }
  pane.Clear();
}

// A control without a style sheet makes both writers answer false; a hook that raises makes the
// export answer false instead of passing the exception on.
TEST(RPHTMLExportTest, FailuresAnswerFalse) {
  TCustomRichPane bare(nullptr);
  bare.AddTextNL("a", 0, 0, 0);
  TMemoryStream stream;
  // Nothing reaches the stream from either failed export, as the size check below confirms.
  EXPECT_FALSE(SaveHTMLToStream(bare.RPData(), stream, {}));
  EXPECT_FALSE(SaveHTMLCSSToStream(bare.RPData(), stream, {}));
  EXPECT_EQ(stream.Size(), 0);
  TExportView view;
  view.Pane.AddTextNL("a", 0, 0, 0);
  view.Pane.OnSaveHTMLExtra = [](TCustomRichPane*, TRPHTMLSaveArea area, bool, AnsiString&) {
    // The hook raises only for the body area, after the head has been produced.
    if (area == rp_thms_Body) throw std::runtime_error("host");
  };
  // A hook that raises ends the export, which writes nothing of what it made.
  EXPECT_FALSE(SaveHTMLToStream(view.Data(), stream, {}));
  EXPECT_EQ(stream.Size(), 0);
}

}  // namespace
