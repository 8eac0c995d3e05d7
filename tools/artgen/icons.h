#pragma once

// Small painted objects: the materials, the stones and the boost star.
#include <QPainter>
#include <QRectF>

namespace furnace::art {

// The base materials of punching, in the order the tiers name them: 寒铁,
// 火铜, 秘银, 精髓矿石, 混沌水晶, 流光白金, 帝王星沙, 太阴魂石, 太阳魂石,
// 天魂石, 开天仙石, 开天神石.
inline constexpr int kMaterialCount = 12;
void material(QPainter& p, QRectF r, int which);
void blackStone(QPainter& p, QRectF r);  // 万年玄石
void starGem(QPainter& p, QRectF r);     // 三级幻想之星
// The icon of equipment piece n.
void itemIcon(QPainter& p, QRectF r, int n);

}  // namespace furnace::art
