// Reads a save the game wrote with the runtime's own serializer, checks what it holds, and
// writes one for the game to read. Built as the assembly "Grimhold", the library the save
// file names for the game's two record classes.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

namespace Grimhold.SavingSystem {
  [Serializable]
  public class SaveData {
    public string FieldName;
    public object Data;
  }
}

namespace Grimhold.InventorySystem {
  [Serializable]
  public class ItemState {
    public string Id;
    public string ItemGuid;
    public int UsageCount;
  }
}

static class SaveInterop {
  static int failures = 0;

  static void Expect(bool ok, string what) {
    if (!ok) {
      Console.Error.WriteLine("mismatch: " + what);
      failures++;
    }
  }

  static object Data(Dictionary<string, Grimhold.SavingSystem.SaveData> d, string guid) {
    Grimhold.SavingSystem.SaveData entry;
    if (!d.TryGetValue(guid, out entry)) {
      Expect(false, guid + " is missing");
      return null;
    }
    return entry.Data;
  }

  static int Main(string[] args) {
    Dictionary<string, Grimhold.SavingSystem.SaveData> game;
    using (var f = File.OpenRead(args[0]))
      game = (Dictionary<string, Grimhold.SavingSystem.SaveData>)new BinaryFormatter().Deserialize(f);
    Expect(game.Count == 14, "14 entries, found " + game.Count);
    Expect(game["E-open"].FieldName == "Door_Kitchen.isOpen", "a field name");
    Expect((bool)Data(game, "E-open"), "a boolean");
    Expect((int)Data(game, "E-slot") == 41, "an int");
    Expect((char)Data(game, "E-letter") == '\u0416', "a char");
    Expect((short)Data(game, "E-short") == -12, "a short");
    Expect((uint)Data(game, "E-uint") == 4000000000u, "a uint");
    Expect((long)Data(game, "E-long") == -70000000000L, "a long");
    Expect((ulong)Data(game, "E-ulong") == 70000000000UL, "a ulong");
    Expect((float)Data(game, "E-float") == 0.5f, "a float");
    Expect((double)Data(game, "E-double") == 0.25, "a double");
    Expect((string)Data(game, "E-name") == "Подвал", "a string");
    Expect(Data(game, "E-none") == null, "a null");
    var v = (float[])Data(game, "E-bottle");
    Expect(v.Length == 3 && v[0] == 1 && v[1] == 2 && v[2] == 3, "a vector");
    var items = (Grimhold.InventorySystem.ItemState[])Data(game, "E-items");
    Expect(items.Length == 1 && items[0].Id == "E_Key" && items[0].ItemGuid == "E-key-1" && items[0].UsageCount == 2, "item states");
    Expect((string)Data(game, "__level") == "Level_E", "the level name");

    var mine = new Dictionary<string, Grimhold.SavingSystem.SaveData>();
    mine["M-count"] = new Grimhold.SavingSystem.SaveData { FieldName = "Runtime.count", Data = 7 };
    mine["M-position"] = new Grimhold.SavingSystem.SaveData { FieldName = "Runtime.position", Data = new float[] { 4, 5, 6 } };
    mine["M-items"] = new Grimhold.SavingSystem.SaveData { FieldName = "Runtime.items", Data = new Grimhold.InventorySystem.ItemState[] {
      new Grimhold.InventorySystem.ItemState { Id = "E_Bottle", ItemGuid = "M-b", UsageCount = 3 }, null } };
    mine["__level"] = new Grimhold.SavingSystem.SaveData { FieldName = "SaveSystem.ActiveLevel", Data = "Level_E" };
    using (var f = File.Create(args[1])) new BinaryFormatter().Serialize(f, mine);
    return failures == 0 ? 0 : 1;
  }
}
