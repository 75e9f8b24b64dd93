#include "screens/charts.h"

#include "base/utf8.h"

#include <array>
#include <stdexcept>

namespace fudemaru {
namespace {

struct Grid {
    std::vector<int> tops;
    std::vector<int> columns; // left block, then right block
    int size;
};

// Rows spell the chart left block then right block; "・" marks a grid place without a button.
std::vector<CharButton> layOut(const Grid& grid, const std::vector<std::string_view>& rows,
                               const std::vector<std::string_view>* nameRows = nullptr) {
    std::vector<CharButton> buttons;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto captions = splitUtf8(rows[row]);
        const auto names = nameRows ? splitUtf8((*nameRows)[row]) : captions;
        if (captions.size() != grid.columns.size() || names.size() != captions.size())
            throw std::logic_error("chart row does not match its grid");
        for (std::size_t column = 0; column < captions.size(); ++column) {
            if (captions[column] == "・")
                continue;
            buttons.push_back({captions[column], names[column], grid.columns[column],
                               grid.tops[row], grid.size});
        }
    }
    return buttons;
}

const Grid kKanaGrid{{1800, 2880, 3960, 5040, 6120},
                     {240, 960, 1680, 2400, 3120, 10080, 10800, 11520, 12240, 12960},
                     615};

const std::vector<std::string_view> kHiraganaRows{
    "あいうえおはひふへほ", "かきくけこまみむめも", "さしすせそや・ゆ・よ",
    "たちつてとらりるれろ", "なにぬねのわ・を・ん"};

const std::vector<std::string_view> kKatakanaRows{
    "アイウエオハヒフヘホ", "カキクケコマミムメモ", "サシスセソヤ・ユ・ヨ",
    "タチツテトラリルレロ", "ナニヌネノワ・ヲ・ン"};

const Grid kKanji1Grid{{720, 1440, 2160, 2880, 3840, 4560, 5280, 6000},
                       {240, 960, 1680, 2400, 3120, 9720, 10440, 11160, 11880, 12600},
                       615};

const std::vector<std::string_view> kKanji1Rows{
    "一二三四五小上森人水", "六七八九十正生青夕石", "右雨円王音赤千川先早",
    "下火花貝学草足村大男", "気休玉金空竹中虫町天", "月犬見口校田土日入年",
    "左山子糸字白百文木本", "耳車手出女名目立力林"};

const Grid kKanji2Grid{
    {960, 1560, 2160, 2760, 3360, 4080, 4680, 5280, 5880, 6480},
    {120, 600, 1080, 1560, 2280, 2760, 3240, 3720, 9960, 10440, 10920, 11400, 12120, 12600, 13080,
     13560},
    495};

const std::vector<std::string_view> kKanji2Rows{
    "場色食心新親図数引羽雲園遠何科夏", "西声星晴切雪船線家歌画回会海絵外",
    "前組走多太体台地角楽活間丸岩顔汽", "池知茶昼長鳥朝直記帰弓牛魚京強教",
    "通弟店点電刀冬当近兄形計元言原戸", "東答頭同道読内南古午後語工公広交",
    "肉馬売買麦半番父光考行高黄合谷国", "風分聞米歩母方北黒今才細作算止市",
    "毎妹万明鳴毛門夜矢姉思紙寺自時室", "野友用曜来里理話社弱首秋週春書少"};

} // namespace

const std::vector<CharButton>& chartButtons(ChartId chart) {
    static const std::array<std::vector<CharButton>, 5> charts{
        layOut(kKanaGrid, kHiraganaRows),
        layOut(kKanji1Grid, kKanji1Rows),
        layOut(kKanji2Grid, kKanji2Rows),
        layOut(kKanaGrid, kHiraganaRows),
        layOut(kKanaGrid, kKatakanaRows, &kHiraganaRows),
    };
    return charts.at(static_cast<std::size_t>(chart));
}

bool isChartKanji(std::string_view character) {
    for (ChartId chart : {ChartId::Kanji1, ChartId::Kanji2})
        for (const auto& button : chartButtons(chart))
            if (button.caption == character)
                return true;
    return false;
}

} // namespace fudemaru
