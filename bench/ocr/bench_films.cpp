#include "films.h"

namespace vl::bench {
namespace {

const char* const kEnglish =
    "Where were you last night?|I told you, I was working late.|Isaac never believes that story.|"
    "We have to leave before the storm\ncloses the mountain road.|Give me five more minutes.|"
    "What did the doctor say?|Irene thinks it's nothing serious.|Put the keys on the table.|"
    "I've never seen him so angry.|The train to Idaho leaves at 7:45.|Could you speak slowly?|"
    "If anything happens to me,\ntake this letter to my brother.|That's not what I meant.|"
    "How much does it cost in Italy?|They found the car by the river.|Don't open that door!|"
    "My grandmother grew up in Iceland.|Is anyone sitting here?|Just follow the yellow line.|"
    "Ivan promised he would quit.|It was raining all weekend,\nso we stayed at home.|Thank you.|"
    "Why didn't you call the police?|Everything is under control.|Let's talk about it later.|"
    "He left without saying goodbye.|I can explain.|Which way is the harbor, Iris?|"
    "We only have twenty dollars left.|Keep your voice down.|I'll wait for you in Indiana.|"
    "Are you sure about the address?|The judge will decide on Friday.|Wait for me outside.|"
    "I wish I had known earlier.|Breakfast is ready, kids.|Who else knows about this?|"
    "Turn left after the bridge.|You look exactly like your father.|Good luck, Captain.";

const char* const kChinese =
    "你昨天晚上去哪儿了|我说过我在公司加班|没有人相信这个故事|暴风雨来之前\n我们必须离开这里|"
    "再给我五分钟|医生是怎么说的|她觉得问题不严重|把钥匙放在桌子上|我从没见过他这么生气|"
    "火车七点四十五分出发|你能说得慢一点吗|如果我出了什么事\n把这封信交给我哥哥|我不是这个意思|"
    "这个多少钱|他们在河边找到了那辆车|别打开那扇门|我奶奶是在上海长大的|这里有人坐吗|"
    "沿着黄线一直走就行|你答应过我要戒烟的|整个周末都在下雨，我们只好待在家里|谢谢你|"
    "你为什么不报警|一切都在控制之中|我们明天再谈吧|他没有告别就走了|我可以解释|"
    "去港口应该走哪条路|我们只剩二十块钱了|小声一点|这个地方让我害怕|你确定地址没有错吗|"
    "法官星期五会做出决定|在外面等我|要是早点知道就好了|孩子们，早饭准备好了|还有谁知道这件事|"
    "过了桥以后向左转|你和你父亲长得一模一样|祝你好运，船长";

const Look kPlain{"plain", false, "color=c=0x2d3b48:s=%1x%2:r=24,noise=alls=12:allf=t+u[picture]"};
// A fractal in every colour, panned across.
const Look kFractal{"fractal", true,
                    "[still]loop=loop=-1:size=1,setpts=N/24/TB,"
                    "crop=%1:%2:'(iw-ow)/2*(1+sin(t/3))':'(ih-oh)/2*(1+cos(t/4))'[picture]"};
// Fine cells of a cellular automaton lit by bright moving gradients, with grain.
const Look kCells{
    "cells", true,
    "gradients=s=320x180:r=24:seed=7:speed=0.03:n=5:c0=0xffd060:c1=0x60c0ff:"
    "c2=0xff6080:c3=0x80ff90:c4=0xc080ff,scale=%1:%2[light];"
    "cellauto=s=%1x%2:r=24:seed=11:rule=110:random_fill_ratio=0.4,format=yuv420p[cells];"
    "[light][cells]blend=all_mode=screen,noise=alls=10:allf=t+u[picture]"};

// Cells a pixel across that live for one frame each and are born of two neighbours, white specks
// strewn over the blue of cells fading as they die: a picture whose grain is as fine as its pixels,
// finer than that of any other film here.
const Look kSpecks{"pixel specks", true,
                   "life=s=%1x%2:r=24:seed=23:ratio=0.5:rule=B2/S:mold=24:life_color=white:"
                   "death_color=black:mold_color=0x305878[picture]"};

}  // namespace

FilmSet benchSet()
{
    return {"Liberation Sans",
            "WenQuanYi Zen Hei",
            kEnglish,
            kChinese,
            // The Latin letters of this face have an I as tall as the l.
            {{"en", 360, &kPlain},
             {"en", 480, &kPlain, true, "WenQuanYi Zen Hei"},
             {"en", 480, &kFractal},
             {"en", 720, &kPlain, true, "WenQuanYi Zen Hei"},
             {"en", 720, &kCells},
             {"en", 1080, &kPlain},
             {"en", 1080, &kFractal, true, "WenQuanYi Zen Hei"},
             {"zh", 480, &kPlain},
             {"zh", 480, &kCells},
             {"zh", 720, &kPlain},
             {"zh", 720, &kFractal},
             {"zh", 1080, &kPlain},
             {"zh", 1080, &kCells},
             {"en", 720, &kFractal, false},
             // Faces as films ship them, none of which the recogniser was tried on: a humanist
             // sans, a condensed sans and a serif; Ming, Kai and a sans for Chinese.
             {"en", 480, &kFractal, true, "Open Sans"},
             {"en", 1080, &kPlain, true, "Open Sans"},
             {"en", 720, &kPlain, true, "Roboto Condensed", {}, 32},
             {"en", 720, &kCells, true, "FreeSerif"},
             {"zh", 480, &kPlain, true, "AR PL UMing CN"},
             {"zh", 480, &kFractal, true, "WenQuanYi Micro Hei"},
             {"zh", 720, &kFractal, true, "AR PL UKai CN", {}, 36},
             {"zh", 1080, &kCells, true, "WenQuanYi Micro Hei", {}, 52},
             {"en", 720, &kSpecks, true, "Linux Biolinum O"}}};
}

}  // namespace vl::bench
